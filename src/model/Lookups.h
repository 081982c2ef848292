#pragma once
// Cell arithmetic and name-to-index lookups over the school. Comparisons are
// exact (case-sensitive, untrimmed); the first match is taken unless noted.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <bit>
#include <utility>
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
// still bears that name. Answers are 16 bytes, two to a set, so that a
// large school's names stay in a few cache lines each.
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
    if (!(now == stamp_)) renew(now);
    const qsizetype n = name.size();
    Answer* set = n <= kLongest && name.data() ? &answers_[setOf(name.data())] : nullptr;
    if (set)
      for (int w = 0; w < 2; ++w) {
        const Answer& a = set[w];
        if (a.name == name.data() && a.size == n && a.generation == generation_ && bears(a.index)) {
          if (w == 1) std::swap(set[0], set[1]);
          return set[0].index;
        }
      }
    ++looks_;
    const qint16 i = look();
    if (i >= 0 && set) {
      set[1] = set[0];
      set[0] = {name.data(), generation_, qint16(n), i};
    }
    return i;
  }

  // The lookups made past the answers kept.
  quint64 Looks() const { return looks_; }

 private:
  static constexpr qsizetype kLongest = 0x7fff;
  static constexpr size_t kSets = kAnswers / 2;
  static_assert(kSets > 0 && (kSets & (kSets - 1)) == 0, "a power of two sets");

  struct Answer {
    const QChar* name = nullptr;
    quint32 generation = 0;
    qint16 size = 0;
    qint16 index = -1;
  };
  static_assert(sizeof(Answer) == 16);

  // The set of a buffer: the top bits of its address times 2^64 / phi.
  static size_t setOf(const QChar* p) {
    constexpr int bits = std::countr_zero(kSets);
    if constexpr (bits == 0) {
      return 0;
    } else {
      const quint64 h = (quint64(reinterpret_cast<quintptr>(p)) >> 1) * 0x9E3779B97F4A7C15ull;
      return size_t(h >> (64 - bits)) * 2;
    }
  }
  // A new stamp: every answer given before stands no more.
  void renew(const Stamp& now) {
    stamp_ = now;
    if (++generation_ == 0) {
      std::fill(answers_.begin(), answers_.end(), Answer{});
      generation_ = 1;
    }
  }

  Stamp stamp_;
  quint32 generation_ = 1;
  quint64 looks_ = 0;
  std::vector<Answer> answers_ = std::vector<Answer>(kSets * 2);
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
// FindTeacher's lookups past its last answers.
quint64 TeacherLookups();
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
