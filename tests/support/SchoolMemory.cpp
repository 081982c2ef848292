/*
 * Walks the records of a school and adds up the heap blocks behind their lists and texts, sorted
 * by structure. MeasureSchool drives one Walk over the live lists and their snapshots, and the
 * Walk remembers each block address it has met. A shared block therefore raises the value count at
 * each holder reached, but its bytes and block count go only to the part that met it first. The
 * order of the walk thus decides which part pays for shared data, while the total stays the same.
 */
#include "support/SchoolMemory.h"

#include <QSet>

#include "model/School.h"

namespace zu::test {
namespace {

// What malloc hands out for a request: a word of its own, 16-byte steps,
// 32 bytes at least.
qint64 chunk(qint64 request) { return qMax<qint64>(32, (request + 8 + 15) & ~qint64(15)); }

// One Walk must serve a whole measurement: its set of met addresses is what keeps a block shared
// between two lists from being charged twice.
class Walk {
 public:
  SchoolMemory out;

  void text(const QString& s, HeldPart p) {
    // The block itself; none for an empty text or one the program holds.
    const void* d = const_cast<QString&>(s).data_ptr().d_ptr();
    if (!d) return;
    HeldCount& c = out.parts[size_t(p)];
    // Counted before the check for a met block, so three values sharing one text give values 3 and
    // blocks 1.
    ++c.values;
    if (seen_.contains(d)) return;
    seen_.insert(d);
    ++c.blocks;
    // The request is a 16-byte header plus two bytes per character and the terminator. A capacity
    // of 10 asks for 38 bytes, which chunk rounds to 48.
    c.bytes += chunk(16 + 2 * (s.data_ptr().constAllocatedCapacity() + 1));
  }
  // A set mark's block, once however many cells share it, and its texts.
  void mark(const BatchMark& m) {
    const void* d = m.Block();
    if (!d) return;
    HeldCount& c = out.parts[size_t(HeldPart::CellTexts)];
    ++c.values;
    if (seen_.contains(d)) return;
    seen_.insert(d);
    ++c.blocks;
    c.bytes += chunk(qint64(BatchMark::kBlockSize));
    text(m.BatchTarget(), HeldPart::CellTexts);
    text(m.BatchOperation(), HeldPart::CellTexts);
  }
  void texts(const QStringList& l, HeldPart p) {
    // The strings are visited only on the first meeting of the list block; a second list sharing
    // it adds one list value and no text values.
    if (list(l, p))
      for (const QString& s : l) text(s, p);
  }
  // False when the list holds nothing of its own or was met before.
  template <class T>
  bool list(const QList<T>& l, HeldPart p) {
    const void* d = l.capacity() > 0 ? l.constData() : nullptr;
    if (!d) return false;
    HeldCount& c = out.parts[size_t(p)];
    ++c.values;
    if (seen_.contains(d)) return false;
    seen_.insert(d);
    ++c.blocks;
    // Capacity is charged rather than size, since reserved room is held too. A qint16 list with
    // capacity 35 asks for 86 bytes and is charged 96.
    c.bytes += chunk(16 + qint64(sizeof(T)) * l.capacity());
    return true;
  }

  void subject(const ClassSubjectRecord& s) {
    for (const QString* t : {&s.名称, &s.教师, &s.教室, &s.GroupList, &s.DayPattern})
      text(*t, HeldPart::OtherTexts);
    list(s.特殊, HeldPart::ClassSubjects);
    if (list(s.TypeSettings, HeldPart::ClassSubjects))
      for (const LessonTypeSettings& t : s.TypeSettings) {
        text(t.分组, HeldPart::OtherTexts);
        text(t.课时分布, HeldPart::OtherTexts);
      }
  }
  void classes(const QList<ClassRecord>& l) {
    // A snapshot still sharing the live list stops here. Once detached it is walked in full, and
    // the inner blocks it still shares add values but no bytes.
    if (!list(l, HeldPart::OtherLists)) return;
    for (const ClassRecord& c : l) {
      for (const QString* t : {&c.班名, &c.年级名, &c.班名简, &c.年级名简, &c.班主任})
        text(*t, HeldPart::OtherTexts);
      // Cells come before the subjects of the same class, so a course name shared by both is
      // charged to the cell texts unless it was met earlier.
      if (list(c.课表, HeldPart::CellRecords))
        for (const CellRecord& cell : c.课表) {
          for (const QString* t : {&cell.课程, &cell.预设, &cell.教师, &cell.教室})
            text(*t, HeldPart::CellTexts);
          mark(cell.BatchMark);
        }
      if (list(c.科目, HeldPart::ClassSubjects))
        for (const ClassSubjectRecord& s : c.科目) subject(s);
    }
  }
  void teachers(const QList<TeacherRecord>& l) {
    if (!list(l, HeldPart::OtherLists)) return;
    for (const TeacherRecord& t : l) {
      for (const QString* s : {&t.姓名, &t.拼音码, &t.特殊情况, &t.所属组})
        text(*s, HeldPart::OtherTexts);
      list(t.课表, HeldPart::TeacherLists);
      list(t.大课, HeldPart::TeacherLists);
    }
  }

 private:
  QSet<const void*> seen_;
};

}  // namespace

qint64 SchoolMemory::Bytes() const {
  qint64 n = 0;
  for (const HeldCount& c : parts) n += c.bytes;
  return n;
}

SchoolMemory MeasureSchool(const School& m) {
  Walk w;
  constexpr HeldPart kText = HeldPart::OtherTexts, kList = HeldPart::OtherLists;
  w.classes(m.Classes);
  w.classes(m.ClassSnapshot);
  w.teachers(m.Teachers);
  w.teachers(m.TeacherSnapshot);
  if (w.list(m.Groups, kList))
    for (const GroupRecord& g : m.Groups) {
      for (const QString* t : {&g.名称, &g.组长, &g.拼音码, &g.特殊情况}) w.text(*t, kText);
      // The template is a class subject record, so its code and lesson-type lists are charged to
      // ClassSubjects although a group owns them.
      w.subject(g.Template);
    }
  if (w.list(m.Rooms, kList))
    for (const RoomRecord& r : m.Rooms)
      for (const QString* t : {&r.名称, &r.拼音码, &r.特殊情况}) w.text(*t, kText);
  if (w.list(m.Grades, kList))
    for (const GradeRecord& g : m.Grades) {
      w.text(g.名称, kText);
      w.text(g.简称, kText);
    }
  if (w.list(m.Periods, kList))
    for (const PeriodRecord& p : m.Periods) w.text(p.名称, kText);
  if (w.list(m.SpecialCourses, kList))
    for (const SpecialCourseRecord& c : m.SpecialCourses) {
      w.texts(c.教师, kText);
      w.texts(c.班级, kText);
      w.text(c.课程, kText);
      w.list(c.课表, kList);
    }
  for (const QStringList* l : {&m.所有课性质, &m.课时名, &m.科目性质, &m.日期名称, &m.预设课表})
    w.texts(*l, kText);
  w.list(m.课性质, kList);
  return w.out;
}

const char* HeldPartName(HeldPart p) {
  // Indexed by the enum value, so the names must keep the order of HeldPart; Count has no entry
  // here.
  static const char* const kNames[] = {"cell records",  "cell texts",  "class subjects",
                                       "teacher lists", "other texts", "other lists"};
  return kNames[size_t(p)];
}

}  // namespace zu::test
