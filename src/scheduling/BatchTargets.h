#pragma once
// Where "分散排" and "集中排" move a marked lesson: every week-0 cell is
// scored by its closeness to the other lessons of the teacher or subject,
// and the first cell in score order where the lesson may stand is taken.

#include <QString>

namespace zu {

// Week-0 cells; -1 when none fits.
qint16 SpreadTargetOfTeacher(qint16 teacher, qint16 markedCell);
qint16 ConcentrateTargetOfTeacher(qint16 teacher, qint16 markedCell);
qint16 ConcentrateTargetOfSubject(qint16 ban, const QString& subject);
qint16 SpreadTargetOfSubject(qint16 ban, const QString& subject);

}  // namespace zu
