#pragma once
// Cell arithmetic and name-to-index lookups over the school. Comparisons are
// exact (case-sensitive, untrimmed); the first match is taken unless noted.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace zu {

// Exact text equality for the short names of the inner loops: the same
// answer as ==, without a library call for texts of unequal length or a
// differing first character, and none for texts sharing one buffer.
inline bool SameText(QStringView a, QStringView b) {
  const qsizetype n = a.size();
  if (n != b.size()) return false;
  const QChar* pa = a.data();
  const QChar* pb = b.data();
  if (pa == pb || n == 0) return true;
  if (pa[0] != pb[0]) return false;
  for (qsizetype i = 1; i < n; ++i)
    if (pa[i] != pb[i]) return false;
  return true;
}

// The last answers of a lookup by name, kept by the buffer of the name
// asked: the inner loops ask the names their records hold, whose buffers
// stand, far more often than the records change. An answer stands while
// the list stands as it was given (its stamp) and the record it names
// still bears that name.
template <size_t kAnswers>
class LastAnswers {
 public:
  struct Stamp {
    const void* list = nullptr;
    qsizetype size = -1;
    qint64 built = -1;
    quint64 revision = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
  };

  // `bears(i)`: record i bears the name; `look()`: the lookup itself.
  template <class Bears, class Look>
  qint16 Find(QStringView name, const Stamp& now, Bears bears, Look look) {
    Answer& a = answers_[(reinterpret_cast<quintptr>(name.data()) >> 3) % kAnswers];
    if (a.name == name.data() && a.size == name.size() && a.stamp == now && bears(a.index))
      return a.index;
    const qint16 i = look();
    if (i >= 0 && name.data()) a = {name.data(), name.size(), now, i};
    return i;
  }

 private:
  struct Answer {
    const QChar* name = nullptr;
    qsizetype size = 0;
    Stamp stamp;
    qint16 index = -1;
  };
  std::vector<Answer> answers_ = std::vector<Answer>(kAnswers);
};

// cell = (period × 上课天数 + day) × 周数 + week
qint16 PeriodOfCell(qint16 cell);
qint16 DayOfCell(qint16 cell);
qint16 WeekOfCell(qint16 cell);
qint16 SlotOfCell(qint16 cell);  // cell / 周数

// Constant time through a name index kept over M.Teachers.
qint16 FindTeacher(const QString& name);
// Tells the index that teacher names or IDs were written, or records
// reordered, removed or replaced, in place. Every such write says so: the
// index does not look between the ends of the list otherwise. Records
// added at the end, a list replaced by one of another size, and names read
// into the first or last record are seen without it.
void TeacherNamesChanged();
// The same for class names (年级名, 班名) and IDs, which the class index
// takes alike, and for room and group names (the undo log's name tables).
void ClassNamesChanged();
void PlaceNamesChanged();
// With the audit on, every lookup that takes names as said checks them
// all, and a write that did not say so stops the program.
void SetNameAudit(bool on);
bool NameAudit();
// The largest teacher ID (0 for none), through the teacher index.
int LargestTeacherId();
// Records the teacher index has looked at.
qint64 TeacherIndexWork();
// Moves whenever teacher, room or group names are said to have changed.
quint64 NamesRevision();
// How often the class index was built whole, not brought up to date, and
// the records it has looked at.
qint64 ClassIndexBuilt();
qint64 ClassIndexWork();
// The first class without a 班名 (-1 for none), and the largest class ID,
// through the class index.
qint16 FirstFreeClass();
int LargestClassId();
qint16 FindTeacherByPinyin(const QString& code);
qint16 FindGrade(const QString& name);
// 年级名 & 班名; through an index as FindTeacher.
qint16 FindClass(const QString& classKey);
qint16 FindRoom(const QString& name);        // -1 for a blank name
qint16 FindGroup(const QString& name);       // the last match
qint16 FindLessonType(const QString& name);  // 0 when none
qint16 FindClassSubject(qint16 ban, const QString& name);
qint16 FindClassSubjectByTeacher(qint16 ban, const QString& teacher, const QString& subject);
// -2 for "", -1 for "自动", -3 when the class has no such subject.
qint16 FindClassSubjectOrAuto(qint16 ban, const QString& name);
qint16 SubjectOfCell(qint16 ban, qint16 cell);
qint16 CourseChoiceOfCell(qint16 ban, qint16 cell, qint16 presetView);
// The preset in force: the class's own while 默认预设课表 is -1, else the school's.
QString PresetCourseOf(qint16 ban, qint16 cell);
// Planned lessons of the class subject over all lesson types, minus placed ones.
qint16 RemainingLessons(qint16 ban, qint16 km);

}  // namespace zu
