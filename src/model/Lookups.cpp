#include "model/Lookups.h"

#include <QHash>
#include <algorithm>
#include <utility>

#include "model/School.h"
#include "platform/TextConv.h"

namespace zu {
namespace {

// Index of the first (or last) record whose field equals `value`; -1 if none.
template <class T, class F>
qint16 findFirst(const QList<T>& list, const F& field, const QString& value) {
  for (qsizetype i = 0; i < list.size(); ++i) {
    if (SameText(field(list[i]), value)) return qint16(i);
  }
  return -1;
}

const ClassRecord* classAt(qint16 ban) { return At(std::as_const(M.Classes), ban); }

}  // namespace

// The model keeps 周数 and 上课天数 at least 1; guard anyway, so a broken
// file can never divide by zero.
static qint16 weeks() { return M.周数 > 0 ? M.周数 : qint16(1); }
static qint16 days() { return M.上课天数 > 0 ? M.上课天数 : qint16(1); }

qint16 SlotOfCell(qint16 cell) { return qint16(cell / weeks()); }
qint16 PeriodOfCell(qint16 cell) { return qint16(cell / weeks() / days()); }
qint16 DayOfCell(qint16 cell) { return qint16((cell / weeks()) % days()); }
qint16 WeekOfCell(qint16 cell) { return qint16(cell % weeks()); }

namespace {

// Names to the first index that bears each, over the list as it stood when
// built. Every name is pinned (a copy holds its buffer alive), so a name
// written since has another buffer; the list's own buffer and size tell a
// replaced or resized list. Stale when any of those moved or when the
// operations said the names changed. `Names` gives the list, the names of a
// record that make its key, and the key.
quint64 g_teacherNames = 1;
quint64 g_classNames = 1;
quint64 g_placeNames = 1;

bool g_audit = false;

template <class Names>
struct NameIndex {
  using Record = typename Names::Record;
  const Record* data = nullptr;
  qsizetype size = -1;
  quint64 revision = 0;
  QList<QString> pinned;  // Names::kParts a record
  QHash<QString, qint16> first;
  int largestId = 0;         // over the records indexed
  qsizetype firstFree = -1;  // the first record without a name
  qint64 built = 0;
  qint64 looked = 0;  // records looked at
};

// Names (and teacher IDs) are written in place only where the operations
// say so: the records between the ends of a list that stands at its
// revision are taken as indexed. Each index keeps the largest ID.
struct TeacherNames {
  using Record = TeacherRecord;
  static constexpr qsizetype kParts = 1;
  static constexpr bool kFirstFree = false;
  static constexpr const char* kWhat = "teacher";
  static const QList<Record>& list() { return M.Teachers; }
  static const QString& part(const Record& t, qsizetype) { return t.姓名; }
  static QString key(const Record& t) { return t.姓名; }
  static quint64 revision() { return g_teacherNames; }
};

struct ClassNames {
  using Record = ClassRecord;
  static constexpr qsizetype kParts = 2;
  static constexpr bool kFirstFree = true;
  static constexpr const char* kWhat = "class";
  static bool free(const Record& c) { return c.班名.isEmpty(); }
  static const QList<Record>& list() { return M.Classes; }
  static const QString& part(const Record& c, qsizetype i) { return i == 0 ? c.年级名 : c.班名; }
  static QString key(const Record& c) { return c.Key(); }
  static quint64 revision() { return g_classNames; }
};

template <class Names>
NameIndex<Names>& nameIndex() {
  static NameIndex<Names> index;
  return index;
}

bool sameBuffer(const QString& now, const QString& pinned) {
  return now.constData() == pinned.constData() && now.size() == pinned.size();
}

template <class Names>
bool namesPinned(NameIndex<Names>& x, qsizetype from, qsizetype to) {
  x.looked += to - from;
  const QList<typename Names::Record>& list = Names::list();
  for (qsizetype i = from; i < to; ++i)
    for (qsizetype p = 0; p < Names::kParts; ++p)
      if (!sameBuffer(Names::part(list[i], p), x.pinned[i * Names::kParts + p])) return false;
  return true;
}

// The first and last of the `n` records indexed stand as indexed.
template <class Names>
bool endsPinned(NameIndex<Names>& x, qsizetype n) {
  return n == 0 || (namesPinned(x, 0, 1) && namesPinned(x, n - 1, n));
}

// The records between the ends are taken as indexed, nobody having said
// otherwise (asked once the ends stand); with the audit on, a name written
// there unsaid stops the program.
template <class Names>
void auditMiddle(const NameIndex<Names>& x) {
  if (!g_audit) return;
  const QList<typename Names::Record>& list = Names::list();
  for (qsizetype i = 0; i < x.size; ++i)
    for (qsizetype p = 0; p < Names::kParts; ++p)
      if (Names::part(list[i], p) != x.pinned[i * Names::kParts + p])
        qFatal("%s names written in place without saying so", Names::kWhat);
}

// The largest ID of the first `n` records read again.
template <class Names>
void readLargestId(NameIndex<Names>& x, qsizetype n) {
  x.largestId = 0;
  for (qsizetype i = 0; i < n; ++i) x.largestId = std::max<int>(x.largestId, Names::list()[i].ID);
}

// Indexes the records from `from` on, those before standing as indexed.
template <class Names>
void indexFrom(NameIndex<Names>& x, qsizetype from) {
  const QList<typename Names::Record>& list = Names::list();
  const qsizetype n = list.size();
  x.looked += n - from;
  for (qsizetype i = from; i < n; ++i) {
    for (qsizetype p = 0; p < Names::kParts; ++p) x.pinned.append(Names::part(list[i], p));
    const QString key = Names::key(list[i]);
    if (!x.first.contains(key)) x.first.insert(key, qint16(i));
    x.largestId = std::max<int>(x.largestId, list[i].ID);
    if constexpr (Names::kFirstFree)
      if (x.firstFree < 0 && Names::free(list[i])) x.firstFree = i;
  }
  x.data = list.constData();
  x.size = n;
  x.revision = Names::revision();
}

template <class Names>
void rebuild(NameIndex<Names>& x) {
  const qsizetype n = Names::list().size();
  x.pinned.resize(0);
  x.pinned.reserve(n * Names::kParts);
  x.first.clear();
  x.first.reserve(n);
  x.largestId = 0;
  x.firstFree = -1;
  ++x.built;
  indexFrom(x, 0);
}

// The index, brought up to date: O(1) while the list stands as built.
template <class Names>
NameIndex<Names>& currentIndex() {
  NameIndex<Names>& x = nameIndex<Names>();
  const QList<typename Names::Record>& list = Names::list();
  const qsizetype n = list.size();
  const bool said = x.revision == Names::revision();
  if (x.size >= 0 && n > x.size && (said ? endsPinned(x, x.size) : namesPinned(x, 0, x.size))) {
    if (said)
      auditMiddle(x);
    else
      readLargestId(x, x.size);  // IDs may have been written
    indexFrom(x, x.size);        // records added at the end
  } else if (x.revision != Names::revision() || x.size != n) {
    rebuild(x);
  } else if (x.data != list.constData()) {
    // A copy (put back, or detached from a copy): same names, same index.
    if (namesPinned(x, 0, n))
      readLargestId(x, n);
    else
      rebuild(x);
    x.data = list.constData();
  } else if (!endsPinned(x, n)) {
    rebuild(x);  // names read into the records in place
  }
  return x;
}

template <class Names>
qint16 findByIndex(const QString& key) {
  NameIndex<Names>& x = currentIndex<Names>();
  const auto it = x.first.constFind(key);
  if (it == x.first.cend()) {
    auditMiddle(x);  // the list stands as indexed
    return -1;
  }
  if (Names::key(Names::list()[it.value()]) == key) return it.value();
  // A name was written behind the index's back.
  rebuild(x);
  return x.first.value(key, qint16(-1));
}

}  // namespace

void TeacherNamesChanged() { ++g_teacherNames; }
void ClassNamesChanged() { ++g_classNames; }
void PlaceNamesChanged() { ++g_placeNames; }
quint64 NamesRevision() { return g_teacherNames + g_placeNames; }
qint64 ClassIndexBuilt() { return nameIndex<ClassNames>().built; }
qint64 TeacherIndexWork() { return nameIndex<TeacherNames>().looked; }
qint64 ClassIndexWork() { return nameIndex<ClassNames>().looked; }

qint16 FirstFreeClass() {
  const qsizetype free = currentIndex<ClassNames>().firstFree;
  if (g_audit) {
    qsizetype b = 0;
    while (b < M.Classes.size() && !ClassNames::free(std::as_const(M.Classes)[b])) ++b;
    if (b != (free < 0 ? M.Classes.size() : free))
      qFatal("class names written in place without saying so: free record %lld, not %lld",
             qlonglong(b), qlonglong(free));
  }
  return qint16(free);
}
void SetNameAudit(bool on) { g_audit = on; }
bool NameAudit() { return g_audit; }

int LargestTeacherId() { return currentIndex<TeacherNames>().largestId; }
int LargestClassId() { return currentIndex<ClassNames>().largestId; }

namespace {
LastAnswers<16384>& teacherAnswers() {
  static LastAnswers<16384> answers;
  return answers;
}
}  // namespace

quint64 TeacherLookups() { return teacherAnswers().Looks(); }

qint16 FindTeacher(const QString& name) {
  LastAnswers<16384>& answers = teacherAnswers();
  const NameIndex<TeacherNames>& x = currentIndex<TeacherNames>();
  return answers.Find(
      name, {x.data, x.size, x.built, x.revision},
      [&](qint16 i) { return SameText(std::as_const(M.Teachers)[i].姓名, name); },
      [&] { return findByIndex<TeacherNames>(name); });
}

qint16 FindTeacherByPinyin(const QString& code) {
  return findFirst(
      M.Teachers, [](const TeacherRecord& t) -> const QString& { return t.拼音码; }, code);
}

qint16 FindGrade(const QString& name) {
  return findFirst(
      M.Grades, [](const GradeRecord& g) -> const QString& { return g.名称; }, name);
}

qint16 FindClass(const QString& classKey) { return findByIndex<ClassNames>(classKey); }

qint16 FindRoom(const QString& name) {
  if (conv::Trim(name).isEmpty()) return -1;
  return findFirst(
      M.Rooms, [](const RoomRecord& r) -> const QString& { return r.名称; }, name);
}

qint16 FindGroup(const QString& name) {
  qint16 found = -1;
  for (qsizetype i = 0; i < M.Groups.size(); ++i)
    if (std::as_const(M.Groups)[i].名称 == name) found = qint16(i);
  return found;
}

qint16 FindLessonType(const QString& name) {
  const qsizetype i = M.所有课性质.indexOf(name);
  return i < 0 ? qint16(0) : qint16(i);
}

qint16 FindClassSubject(qint16 ban, const QString& name) {
  const ClassRecord* c = classAt(ban);
  if (!c) return -1;
  return findFirst(
      c->科目, [](const ClassSubjectRecord& s) -> const QString& { return s.名称; }, name);
}

qint16 FindClassSubjectByTeacher(qint16 ban, const QString& teacher, const QString& subject) {
  const ClassRecord* c = classAt(ban);
  if (!c) return -1;
  for (qsizetype i = 0; i < c->科目.size(); ++i)
    if (c->科目[i].名称 == subject && c->科目[i].教师 == teacher) return qint16(i);
  return -1;
}

qint16 FindClassSubjectOrAuto(qint16 ban, const QString& name) {
  const qint16 found = FindClassSubject(ban, name);
  if (name.isEmpty()) return -2;
  if (name == QStringLiteral("自动")) return -1;
  return found < 0 ? qint16(-3) : found;
}

qint16 SubjectOfCell(qint16 ban, qint16 cell) {
  const ClassRecord* c = classAt(ban);
  if (!c) return -1;
  const CellRecord* k = At(c->课表, cell);
  if (!k) return -1;
  return FindClassSubject(ban, k->课程);
}

qint16 CourseChoiceOfCell(qint16 ban, qint16 cell, qint16 presetView) {
  const ClassRecord* c = classAt(ban);
  const CellRecord* k = c ? At(c->课表, cell) : nullptr;
  const QString course = k ? k->课程 : QString();
  const qint16 found = FindClassSubject(ban, course);
  if (found >= 0) return found;
  if (presetView != 0) {
    const QString v = PresetCourseOf(ban, cell);
    if (v == QStringLiteral("自动")) return -1;
    return v.isEmpty() ? qint16(-2) : qint16(-3);
  }
  return course.isEmpty() ? qint16(-2) : qint16(-3);
}

QString PresetCourseOf(qint16 ban, qint16 cell) {
  const ClassRecord* c = classAt(ban);
  if (!c) return QString();
  if (c->默认预设课表 == -1) {
    const CellRecord* k = At(c->课表, cell);
    return k ? k->预设 : QString();
  }
  if (cell < 0 || cell >= M.预设课表.size()) return QString();
  return std::as_const(M.预设课表)[cell];
}

qint16 RemainingLessons(qint16 ban, qint16 km) {
  const ClassRecord* c = classAt(ban);
  if (!c) return 0;
  const ClassSubjectRecord* s = At(c->科目, km);
  if (!s) return 0;
  int r = 0;
  for (const LessonTypeSettings& t : s->TypeSettings) r += t.课时;
  for (const CellRecord& k : c->课表)
    if (k.课程 == s->名称) --r;
  return qint16(r);
}

}  // namespace zu
