#pragma once
// Counts, before any search, whether the timetable can be completed at all:
// per teacher, class, room and course, the lessons still to place against
// the cells they may take and the day limits that bound them. A shortfall
// found here holds whatever order the lessons are placed in. A class's
// courses are counted together too: for every set of them, the cells where
// one of them may stand against their lessons together. Fixed lessons
// (locked, combined, of a locked class or teacher) stay where they stand;
// every other lesson counts as movable, and rules the counts cannot judge
// (mutually excluded teachers, doubles, batch marks) are left out, so a
// completable school never shows a shortfall.

#include <QHash>
#include <QList>
#include <QString>

namespace zu {

struct Shortfall {
  // Courses: several courses of one class together.
  enum class Kind { Teacher, Class, Room, Course, Courses };
  Kind kind = Kind::Course;
  // The teacher, class or room; for a course, its class and `course`; for
  // courses, their class.
  qint16 index = -1, course = -1;
  // The lesson type, -1 for a teacher's lessons of every type.
  qint16 type = -1;
  // Week cells still to fill, and at most how many can be filled.
  int lessons = 0, places = 0;
  // Names it, e.g. "教师张三有12节课，最多只能排10节".
  QString text;
  // A class's cells that its courses may take.
  QList<int> cells;
  // The courses of the class counted together.
  QList<qint16> courses;
};

struct ClassSubjectRecord;
struct LessonTypeSettings;

// A teacher's cells of one day of one week: regular lessons in the
// morning, the afternoon or neither, and lessons of the other types.
struct DayCells {
  int morning = 0, afternoon = 0, other = 0, irregular = 0;
  void Add(int cell);
};
// A day limit as room left by the lessons held; MaxFlow::kUnlimited when
// not set.
int RoomLeft(qint16 limit, int held);
// The lessons a teacher can still take on a day: his free cells there
// against his day limits, with the cells his lessons hold counted in.
int TeacherDayPlaces(const DayCells& free, const DayCells& held);
// The placement test applies a course's day and half-day limits.
bool CourseLimitsApply(const LessonTypeSettings* settings);
// The course's day limit for the lesson type, 0 for none.
qint16 CourseDayLimit(const ClassSubjectRecord& s, qint16 type);

class CompletionCheck {
 public:
  // Counts the school as it stands.
  static CompletionCheck Count();

  bool Completable() const { return shortfalls_.isEmpty(); }
  const QList<Shortfall>& Shortfalls() const { return shortfalls_; }
  // Course km of the class cannot get all its lessons of the type: one of
  // its resources has more lessons than places. A class, or courses of a
  // class together, short of places block only once the places they have
  // are filled.
  bool Blocked(qint16 ban, qint16 km, qint16 type) const;
  // The text of the first shortfall that blocks the course, "" for none.
  QString Why(qint16 ban, qint16 km, qint16 type) const;
  // One line naming the first shortfalls and how many there are.
  QString Summary() const;

  // A teacher whose regular lessons, or those of one of his courses, fill
  // all the places the counts leave them, with each of
  // his courses still missing some and the cells it may take.
  struct TightCourse {
    qint16 ban, km;
    QList<bool> cells;
  };
  struct TightTeacher {
    qint16 teacher;
    QList<TightCourse> courses;
  };
  const QList<TightTeacher>& Tight() const { return tight_; }

 private:
  static qint64 key(qint16 ban, qint16 km, qint16 type) {
    return (qint64(ban) << 32) | (qint64(quint16(km)) << 16) | quint16(type);
  }
  friend class CompletionCounter;
  QList<Shortfall> shortfalls_;
  QHash<qint64, int> blocked_;  // first shortfall per course and type
  QList<TightTeacher> tight_;
};

}  // namespace zu
