#pragma once
// The exchange a timetable grid runs when a lesson is dropped on another
// cell of the same class: one undo step, a chain exchange when all weeks
// are shown, the plain exchange of the shown week otherwise.

#include <QString>

namespace zu {

// `week` 0 or less: all weeks shown (a and b are week-0 cells), else one
// week. `ask` exactly -1 asks "这两节课交换会改变其它的课，是否继续？" when the
// exchange test refuses and, with all weeks, lists the changes made
// afterwards; any other value acts silently. 1 when the user declined;
// otherwise the chain exchange's result (all weeks) or 0 (one week).
qint16 SwapWithConfirm(qint16 week, qint16 ban, qint16 a, qint16 b, qint16 ask);

// The sentence of the half of exchanging cells a and b that the rules
// refuse, B's lesson at A tested last as the exchange test does; "" when
// both halves pass.
QString SwapRefusalText(qint16 ban, qint16 a, qint16 b);

}  // namespace zu
