/*
 * Swaps two lessons of a class after asking about side effects, and tells success from refusal by
 * whether the change record has grown.
 */
#include "views/AskedSwap.h"

#include "model/ChangeRecord.h"
#include "model/Frontend.h"
#include "model/School.h"
#include "rules/Exchange.h"
#include "rules/SwapOnDrop.h"

namespace zu {

qint16 AskedSwap(qint16 week, qint16 ban, qint16 a, qint16 b) {
  const bool allWeeks = week <= 0;
  qint16 level = -1;
  const qint16 code =
      allWeeks ? CanSwapAllWeeks(ban, a, b, -1, level) : CanSwapCells(ban, a, b, -1, level);
  if (code > 0 && UI().MessageBox(QStringLiteral("这两节课交换会改变其它的课，是否继续？"),
                                  MsgButtons::YesNo) != MsgAnswer::Yes)
    return 1;
  const qint32 before = ChangeRecord().POINT();
  SwapWithConfirm(week, ban, a, b, 0);
  // A higher position than before means that something was really exchanged.
  if (ChangeRecord().POINT() > before) {
    if (allWeeks) UI().MessageBox(ChangeRecord().ReadRecTxt(0), MsgButtons::Ok);
    return 0;
  }
  // For all weeks, a and b are tried in each week's copy until one gives a reason.
  QString reason;
  for (int w = 0; reason.isEmpty() && w < (allWeeks ? M.周数 : 1); ++w)
    reason = SwapRefusalText(ban, qint16(a + w), qint16(b + w));
  if (reason.isEmpty()) reason = QStringLiteral("这两节课没有交换。");
  UI().MessageBox(QStringLiteral("排课失败，原因是：") + reason, MsgButtons::Ok);
  return 0;
}

}  // namespace zu
