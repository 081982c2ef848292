#pragma once
// Read-only counts over one class timetable: lessons placed and still to
// place per lesson type, doubles still to place. Counts run over every week
// copy of the cycle.

#include <QHash>
#include <QList>
#include <QString>

namespace zu {

// Cells of lesson type `type` holding the course; 30000 for no such course.
qint16 PlacedCount(qint16 ban, qint16 km, qint16 type);
// The course's 课时 of the type minus the cells of that type holding it; 0
// when an argument is negative or names nothing.
qint16 RemainingByType(qint16 ban, qint16 km, qint16 type);
// The lessons of the type the class still misses over its named courses.
int MissingOfType(qint16 ban, qint16 type);
// As RemainingByType for the lesson type of `cell` when it is 0 or more.
qint16 RemainingBySlotType(qint16 ban, qint16 km, qint16 type, qint16 cell);
// The course's 连堂 of the type minus twice the doubles per week placed.
qint16 RemainingDoubles(qint16 ban, qint16 km, qint16 type);

namespace rules {

// Cells of the class of lesson type `type` holding `subject`.
int PlacedLessons(qint16 ban, const QString& subject, qint16 type);

// While one lives, the lessons of class `ban` per subject and lesson type
// are counted once and then kept in step by the lesson operations, instead
// of counting the class's cells at every question (the one-class run).
class KeptCounts {
 public:
  explicit KeptCounts(qint16 ban);
  ~KeptCounts();
  KeptCounts(const KeptCounts&) = delete;
  KeptCounts& operator=(const KeptCounts&) = delete;

 private:
  bool owner_ = false;
};

// The lesson operations report every change of a cell's 课程.
void CourseChanged(qint16 ban, int cell, const QString& from, const QString& to);

// While one lives, the classes standing in each shared room (班数 above 0)
// at each cell are counted once and then kept in step by the lesson
// operations, instead of looking at every class at every question (the
// full-automatic run, whose cells change only through those operations).
class KeptRoomCounts {
 public:
  KeptRoomCounts();
  ~KeptRoomCounts();
  KeptRoomCounts(const KeptRoomCounts&) = delete;
  KeptRoomCounts& operator=(const KeptRoomCounts&) = delete;

 private:
  bool owner_ = false;
};

// Classes in the room at the cell as kept; -1 when the room is not kept.
int KeptClassesInRoom(const QString& room, int cell);
// Classes whose lesson at the cell stands in the room: the kept count while
// one is kept, counted otherwise.
int ClassesInRoom(const QString& room, int cell);

// The lesson operations report every change of a cell's 教室.
void RoomChanged(int cell, const QString& from, const QString& to);

// The kept counts as they stand (shared copies), to put back with the
// timetable they belong to.
class KeptCountsMark {
 public:
  KeptCountsMark();
  void Restore() const;

 private:
  QHash<QString, QList<int>> counts_, rooms_;
  bool active_ = false, roomsActive_ = false;
};

}  // namespace rules
}  // namespace zu
