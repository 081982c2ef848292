#pragma once
// An independent check of the timetables in the model: reads the school
// only, shares no code with the rules, and lists every broken invariant.

#include <QList>
#include <QString>

namespace zu::test {

enum class Breach {
  TeacherTwice,  // a teacher in two places at one time
  Occupancy,     // a teacher's occupancy disagrees with the class cells
  RoomFull,      // more classes in a room than its 班数
  Forbidden,     // course code 1, teacher, room or group arrangement forbids
  NoPosition,    // a lesson in a cell whose preset is ""
  WeeklyCount,   // more lessons of a lesson type than the course's 课时
  DayMaximum,    // day, morning or afternoon maximum of the course exceeded
  GapDays,       // two lessons closer than the course's 间隔天数
  TeacherDay,    // a teacher's day limits of 极限参数 exceeded
  MustLesson,    // a slot with code 9 not holding its course
  LockMoved,     // a lesson locked before no longer stands in its cell
};

struct Violation {
  Breach kind;
  qint16 ban;  // class, or teacher for TeacherDay (-1 when none)
  int cell;
  QString text;
};

// The locked lessons of the school, to check afterwards that they stayed.
struct LockedLessons {
  struct Entry {
    qint16 ban;
    int cell;
    QString course;
  };
  QList<Entry> entries;
};
LockedLessons KeepLockedLessons();

// The rules a run promises beyond those every run keeps.
struct ValidatorRules {
  bool gapDays = true;  // 间隔天数 between lessons of a subject
};

QList<Violation> ValidateTimetable(const LockedLessons* locked = nullptr,
                                   ValidatorRules rules = {});

int CountOf(const QList<Violation>& found, Breach kind);
const char* BreachName(Breach kind);
// One line per violation, for failure messages.
QString Describe(const QList<Violation>& found);

}  // namespace zu::test
