/*
 * Passes tips and input prompts to the installed frontend, and joins group names into a choice
 * list.
 */
#include "model/Prompts.h"

#include "model/Frontend.h"
#include "model/School.h"
#include "platform/TextConv.h"

namespace zu {

Tip ShowTip(const QString& text, qint16 seconds) {
  // With 自动帮助 at 0, 5 seconds yields null but -1 still opens.
  if (seconds > 0 && M.自动帮助 == 0) return nullptr;
  return UI().OpenTip(text, seconds);
}

QString AskInput(const QString& caption, const QString& choices, const QString& def) {
  return UI().AskInput(caption, choices, def);
}

// Modes other than 1 and 2 keep every group.
QString GroupNameList(qint16 mode) {
  QStringList names;
  for (const GroupRecord& g : M.Groups) {
    if (mode == 1 && g.是否科目 == 0) continue;
    if (mode == 2 && g.是否科目 != 0) continue;
    names.append(g.名称);
  }
  return conv::Trim(names.join(u'|'));
}

}  // namespace zu
