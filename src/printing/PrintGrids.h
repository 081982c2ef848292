#pragma once
// The printed grids, filled into the school's GridBuffer: class, teacher,
// classroom and group timetables (periods down, days across) and the grade
// or whole-school table (one row per class, one column per period of the
// week). Each builder re-sizes the buffer and gives the rows to write.

#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace zu {

qint16 FillClassGrid(qint16 ban, qint32 mode);
qint16 FillTeacherGrid(qint16 tea, qint32 mode);
// A grade index beyond the last grade means the whole school.
qint16 FillGradeGrid(qint16 grade, qint32 mode);
qint16 FillRoomGroupGrid(const QString& name, qint32 mode, bool isGroup);
// The teacher rows of a grade's overview, from the school as it is when
// made: which of the grade's classes a teacher has a subject in, and the
// week-0 lessons of that subject the teacher gives in them.
class GradeTeacherRows {
 public:
  explicit GradeTeacherRows(qint16 grade);
  // The short names of the grade's classes where the teacher has the
  // subject, in class order, joined by ",".
  QString Classes(const QString& teacher, const QString& subject) const;
  // GridBuffer becomes one row of D × P texts (day d, period p at d × P + p)
  // holding the short names of the grade's classes where the teacher gives
  // a lesson of the subject in week 0. Gives the lessons found.
  qint16 FillRow(const QString& teacher, const QString& subject) const;

 private:
  using Key = std::pair<QString, QString>;  // teacher, subject
  QHash<Key, QStringList> classes_;
  QHash<Key, std::vector<std::pair<qint16, qint16>>> lessons_;  // class, cell
};
// Swaps rows and columns; gives the new row count.
qint16 TransposeGrid();
// Column letters of a 1-based column: 1 "A", 27 "AA", 702 "ZZ".
QString ColumnLetters(int column);

// The classes of a grade, in class order.
QList<qint16> ClassesOfGrade(qint16 grade);
// The class records ClassesOfGrade has looked at, in all.
qint64 ClassRecordsLookedAt();

}  // namespace zu
