/*
 * Exchanges two cells of one class; when asked to, it puts the question to the user first if the
 * exchange test refuses. Declining returns before SwapAttempts is touched. After that the two
 * cells are entered as the first attempts, and either ChainSwap or the one-week exchange runs.
 */
#include "rules/SwapOnDrop.h"
#include "model/ChangeRecord.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "rules/ChainSwap.h"
#include "rules/Exchange.h"
#include "rules/LessonOps.h"
#include "rules/LessonTransaction.h"

namespace zu {
namespace {

using platform::MsgAnswer;
using platform::MsgButtons;

bool userDeclines() {
  return UI().MessageBox(QStringLiteral("这两节课交换会改变其它的课，是否继续？"),
                         MsgButtons::YesNo) != MsgAnswer::Yes;
}

void beginExchange(qint16 ban, qint16 a, qint16 b) {
  // Replaces the list, so entries of an earlier exchange do not carry over into this one.
  M.SwapAttempts = {SwapAttempt{ban, a, 0}, SwapAttempt{ban, b, 0}};
}

}  // namespace

QString SwapRefusalText(qint16 ban, qint16 a, qint16 b) {
  const qint16 kmA = SubjectOfCell(ban, a), kmB = SubjectOfCell(ban, b);
  qint16 pa = a, pb = b, mode = -1, level = -1;
  if (CanPlaceLesson(ban, b, kmA, pa, mode, level) != 0) return M.VerdictText;
  // Both are set back so that the second half is tested from the same start as the first.
  mode = -1;
  level = -1;
  if (CanPlaceLesson(ban, a, kmB, pb, mode, level) != 0) return M.VerdictText;
  return QString();
}

qint16 SwapWithConfirm(qint16 week, qint16 ban, qint16 a, qint16 b, qint16 ask) {
  UserAction action;
  qint16 level = -1;
  if (week <= 0) {
    const qint16 code = CanSwapAllWeeks(ban, a, b, -1, level);
    // A silent caller is not stopped by the test: the exchange is still tried.
    if (ask == -1 && code > 0 && userDeclines()) return 1;
    beginExchange(ban, a, b);
    const qint32 before = ChangeRecord().POINT();
    const qint16 result = ChainSwap(ban, a, b, -1, -1);
    // Nothing recorded: there is no change of this exchange to list.
    if (ask == -1 && ChangeRecord().POINT() > before)
      UI().MessageBox(ChangeRecord().ReadRecTxt(0), MsgButtons::Ok);
    return result;
  }
  if (ask == -1 && CanSwapCells(ban, a, b, -1, level) != 0 && userDeclines()) return 1;
  beginExchange(ban, a, b);
  // Refused midway, everything is put back: say why.
  if (!rules::SwapMade(ban, a, b, false) && ask == -1)
    UI().MessageBox(QStringLiteral("这两节课没有交换。") + SwapRefusalText(ban, a, b),
                    MsgButtons::Ok);
  return 0;
}

}  // namespace zu
