/*
 * Reports the refused captions in one message box; the list stays, so another call shows it again.
 */
#include "model/EditedFields.h"

#include "model/Frontend.h"

namespace zu {

bool EditedFields::TellRefused() const {
  if (refused_.isEmpty()) return false;
  UI().MessageBox(
      QStringLiteral("窗口打开以后，下列内容已经在别处改变，这里对它们的修改没有保存：") +
          refused_.join(QStringLiteral("、")),
      MsgButtons::Ok, MsgIcon::Exclamation);
  return true;
}

}  // namespace zu
