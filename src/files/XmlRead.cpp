// The reader of the XML timetable file and the open sequence around it.

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/DayLimits.h"
#include "files/FilePassword.h"
#include "files/FileWindow.h"
#include "files/SharedCopies.h"
#include "files/UserSet.h"
#include "files/XmlCommon.h"
#include "files/XmlSections.h"
#include "files/XmlTimetable.h"
#include "model/ChangeRecord.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/Prompts.h"
#include "model/School.h"
#include "model/ShownRecord.h"
#include "operations/ClassSubjects.h"
#include "operations/LimitTables.h"
#include "operations/ModelCheck.h"
#include "platform/TextConv.h"

namespace zu {
namespace {

using namespace xmlfile;

// Sizes that keep a loaded school within what the model can index (16-bit)
// and within memory; a file beyond them is not read, and a save refuses a
// school beyond them.
constexpr qsizetype kMaxEntries = kMaxRecords;
constexpr qsizetype kMaxCellIndexes = 32768;
// 6,241 classes at the week of 7 days × 12 periods × 4 weeks.
constexpr qsizetype kMaxClassCells = qsizetype(1) << 21;
// As many teachers as the indexes hold at the week of 7 days × 12 periods
// × 4 weeks: their two lists take 42 MB at most.
constexpr qsizetype kMaxTeacherCells = kMaxEntries * 7 * 12 * 4;
// 64 subjects in each of 6,241 classes at 7 days × 12 periods, with 5
// lesson types; lists that equal each other are held once.
constexpr qsizetype kMaxSlotEntries = kMaxClassCells * 16;
constexpr qsizetype kMaxTypeEntries = kMaxSlotEntries / 16;

struct Document {
  QByteArray text;  // the parsed buffer; the document points into it
  pugi::xml_document doc;
};

// A text of blanks only is a text like any other.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_escapes |
                                   pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;

bool parseInPlace(pugi::xml_document& doc, char* text, qsizetype size) {
  return bool(doc.load_buffer_inplace(text, size_t(size), kParseOptions, pugi::encoding_utf8));
}

bool parseText(Document& d) { return parseInPlace(d.doc, d.text.data(), d.text.size()); }

TimetableReadProbe g_probe;  // NOLINT: the reader's own

bool loadDocument(const QString& path, Document& d) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  d.text = TimetableTextAsUtf8(file.readAll());
  g_probe.heldBytes = qMax(g_probe.heldBytes, qint64(d.text.size()));
  if (d.text.isEmpty()) return false;
  return parseText(d);
}

// ---- shape ----------------------------------------------------------------

qint16 fileNumber(pugi::xml_node sys, const char* name, qint16 current) {
  const pugi::xml_node c = sys.child(name);
  if (c)
    if (const auto v = Int16Of(c.child_value())) return *v;
  return current;
}

// A cell element takes at least "<课表/>", 9 bytes of the text: where a class
// lies in the text bounds its cells without counting them.
constexpr qsizetype kLeastCellBytes = 9;

// The cell elements of a class, counted or, unless `exact`, bounded from
// above by the bytes up to the next class (or the end of the section).
qsizetype cellsOf(pugi::xml_node c, pugi::xml_node next, ptrdiff_t sectionEnd, bool exact) {
  const ptrdiff_t from = c.offset_debug(), to = next ? next.offset_debug() : sectionEnd;
  if (!exact && from >= 0 && to >= from) return qsizetype(to - from) / kLeastCellBytes;
  return CountChildren(c.child("课表"), "课表");
}

// The shape the file gives its school, the model's where it gives none.
struct FileShape {
  qint32 days = 0, periods = 0, weeks = 0;
  qsizetype types = 0;
  qsizetype slotCount() const { return qsizetype(days) * periods; }
  qsizetype cellCount() const { return slotCount() * weeks; }
};

// nullopt for a shape beyond what the model can index.
std::optional<FileShape> fileShape(pugi::xml_node sys, bool v3) {
  FileShape s;
  s.days = v3 ? 7 : fileNumber(sys, "上课天数", M.上课天数);
  s.periods = fileNumber(sys, "日课时", M.日课时);
  s.weeks = fileNumber(sys, "周数", M.周数);
  if (s.days < 1 || s.periods < 1 || s.weeks < 1 || s.weeks > 4) return std::nullopt;
  if (s.cellCount() > kMaxCellIndexes) return std::nullopt;
  s.types = M.所有课性质.size();
  if (const pugi::xml_node t = sys.child("所有课性质"))
    s.types = conv::Split(NodeText(t), QStringLiteral(",")).size();
  if (s.types < 1 || s.types > kMaxEntries) return std::nullopt;
  return s;
}

// The bound a school passes, first found.
enum class Bound {
  None,
  Week,
  Classes,
  ClassSubjects,
  ClassCells,
  Teachers,
  TeacherCells,
  Lists,
  TypeEntries,
  SlotEntries
};

// The counts of the lists past the classes and teachers.
struct RestCounts {
  qsizetype groups = 0, courses = 0, grades = 0, rooms = 0, periods = 0;
};

// The sizes of the classes and teachers, checked as they come, and of the
// other sections at the end. A check that fails stays failed.
class ShapeTally {
 public:
  explicit ShapeTally(const FileShape& s) : shape_(s) {}
  // A class of `subjects` subjects and `cells` cells, or a bound of them.
  bool AddClass(qsizetype subjects, qsizetype cells) {
    if (++classes_ > kMaxEntries) return fail(Bound::Classes);
    if (subjects > kMaxEntries) return fail(Bound::ClassSubjects);
    if (cells > kMaxCellIndexes) return fail(Bound::Week);
    subjects_ += qMax<qsizetype>(subjects, 1);
    classCells_ += qMax(cells, shape_.cellCount());
    return classCells_ <= kMaxClassCells || fail(Bound::ClassCells);
  }
  bool AddTeachers(qsizetype n) {
    teachers_ += n;
    if (teachers_ > kMaxEntries) return fail(Bound::Teachers);
    return teachers_ * shape_.cellCount() <= kMaxTeacherCells || fail(Bound::TeacherCells);
  }
  bool Rest(const RestCounts& n) {
    for (qsizetype k : {n.groups, n.courses, n.grades, n.rooms, n.periods})
      if (k > kMaxEntries) return fail(Bound::Lists);
    if ((subjects_ + n.groups) * shape_.types > kMaxTypeEntries) return fail(Bound::TypeEntries);
    return (subjects_ + n.groups + n.courses) * shape_.slotCount() <= kMaxSlotEntries ||
           fail(Bound::SlotEntries);
  }
  bool Rest(pugi::xml_node root, pugi::xml_node sys) {
    return Rest(
        {CountChildren(sys.child("科目组"), "科目组"),
         CountChildren(root.child("特殊课程"), "课程"), CountChildren(root.child("年级"), "年级"),
         CountChildren(root.child("教室"), "教室"), CountChildren(sys.child("课时"), "课时")});
  }
  Bound Failed() const { return failed_; }

 private:
  bool fail(Bound b) {
    if (failed_ == Bound::None) failed_ = b;
    return false;
  }
  FileShape shape_;
  qsizetype classes_ = 0, subjects_ = 0, classCells_ = 0, teachers_ = 0;
  Bound failed_ = Bound::None;
};

// Checks the sizes the file gives, with the cells of the classes bounded
// or, unless `exact`, counted; the subjects of each class go to `subjects`.
// A bound that passes means the counts pass.
bool saneShape(pugi::xml_node root, pugi::xml_node sys, const FileShape& shape, ptrdiff_t textSize,
               bool exact, std::vector<qsizetype>& subjectCounts) {
  ShapeTally tally(shape);
  const pugi::xml_node classes = root.child("班");
  ptrdiff_t sectionEnd = textSize;
  if (const pugi::xml_node after = classes.next_sibling(); after && after.offset_debug() >= 0)
    sectionEnd = after.offset_debug();
  subjectCounts.clear();
  for (pugi::xml_node c = classes.child("班"), next; c; c = next) {
    next = c.next_sibling("班");
    const qsizetype s = CountChildren(c.child("科目"), "科目");
    if (!tally.AddClass(s, cellsOf(c, next, sectionEnd, exact))) return false;
    subjectCounts.push_back(s);
  }
  return tally.AddTeachers(CountChildren(root.child("教师"), "教师")) && tally.Rest(root, sys);
}

// ---- small readers --------------------------------------------------------

// Calls f(index, piece) for the pieces of a `sep`-joined UTF-8 text, at most
// `max` of them; an empty text has no pieces. The pieces point into `s`.
template <class F>
void forEachPiece(const char* s, char sep, qsizetype max, F f) {
  if (!*s) return;
  for (qsizetype i = 0; i < max; ++i) {
    const char* end = s;
    while (*end && *end != sep) ++end;
    f(i, std::string_view(s, size_t(end - s)));
    if (!*end) return;
    s = end + 1;
  }
}

// Calls f(index, value) for the pieces of forEachPiece that are 16-bit
// numbers. Short plain integers, nearly all of them, are read in place.
template <class F>
void forEachNumber(const char* s, char sep, qsizetype max, F f) {
  forEachPiece(s, sep, max, [&](qsizetype i, std::string_view piece) {
    const size_t sign = !piece.empty() && piece[0] == '-';
    if (piece.size() > sign && piece.size() - sign <= 4) {
      int v = 0;
      size_t k = sign;
      for (; k < piece.size() && piece[k] >= '0' && piece[k] <= '9'; ++k)
        v = v * 10 + (piece[k] - '0');
      if (k == piece.size()) {
        f(i, qint16(sign ? -v : v));
        return;
      }
    }
    if (const auto v = Int16OfPiece(piece)) f(i, *v);
  });
}

void readList(pugi::xml_node n, const char* name, QStringList& field) {
  if (const auto t = ChildText(n, name)) field = conv::Split(*t, QStringLiteral(","));
}

// Cells repeat the same few names; equal texts share one string. A
// returned text is to be copied before the next call.
class TextCache {
  static constexpr size_t kFree = size_t(-1);

 public:
  const QString& Get(std::string_view s) {
    if (s.empty()) return empty_;
    return entries_[find(s, hashOf(s))].text;
  }
  const QString& Get(const char* s) {
    if (!*s) return empty_;
    return entries_[find(s)].text;
  }
  // The same, first trying the text this memo was last given: neighbouring
  // cells mostly repeat one another.
  struct Memo {
    size_t entry = kFree;
  };
  const QString& Get(const char* s, Memo& memo) {
    if (!*s) return empty_;
    if (memo.entry == kFree || !SameName(entries_[memo.entry].key.c_str(), s)) memo.entry = find(s);
    return entries_[memo.entry].text;
  }

 private:
  // Eight bytes at a time: the texts are short.
  static size_t hashOf(std::string_view s) {
    constexpr quint64 kMul = 0x9E3779B97F4A7C15ull;
    quint64 h = s.size() * kMul;
    const char* p = s.data();
    size_t n = s.size();
    auto mix = [&](quint64 w) {
      h = (h ^ w) * kMul;
      h ^= h >> 32;
    };
    for (; n >= 8; p += 8, n -= 8) {
      quint64 w;
      std::memcpy(&w, p, 8);
      mix(w);
    }
    if (n) {
      quint64 w = 0;
      for (size_t i = 0; i < n; ++i) w |= quint64(uchar(p[i])) << (8 * i);
      mix(w);
    }
    return size_t(h);
  }
  static bool same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
  size_t find(const char* s) {
    const char* p = s;
    while (*p) ++p;
    const std::string_view v(s, size_t(p - s));
    return find(v, hashOf(v));
  }
  size_t find(std::string_view s, size_t h) {
    if (2 * (entries_.size() + 1) > slots_.size()) grow();
    const size_t mask = slots_.size() - 1;
    size_t i = h & mask;
    for (; slots_[i] != kFree; i = (i + 1) & mask) {
      const Entry& e = entries_[slots_[i]];
      if (e.hash == h && same(e.key, s)) return slots_[i];
    }
    slots_[i] = entries_.size();
    entries_.push_back({std::string(s), h, QString::fromUtf8(s.data(), qsizetype(s.size()))});
    return slots_[i];
  }
  struct Entry {
    std::string key;  // the documents read from may go before the cache
    size_t hash;
    QString text;
  };
  void grow() {
    slots_.assign(qMax<size_t>(64, 2 * slots_.size()), kFree);
    const size_t mask = slots_.size() - 1;
    for (size_t n = 0; n < entries_.size(); ++n) {
      size_t i = entries_[n].hash & mask;
      while (slots_[i] != kFree) i = (i + 1) & mask;
      slots_[i] = n;
    }
  }
  QString empty_;
  std::vector<Entry> entries_;
  std::vector<size_t> slots_;
};

// The lists of one class subject or group template, one entry per lesson
// type. Returns false when a limit list was missing.
bool readTypeLists(ChildIndex& e, QList<LessonTypeSettings>& s, TextCache& cache) {
  const qsizetype n = s.size();
  auto numbers = [&](const char* name, qint16 LessonTypeSettings::*field) {
    const pugi::xml_node c = e(name);
    if (!c) return false;
    forEachNumber(c.child_value(), ',', n, [&](qsizetype t, qint16 v) { s[t].*field = v; });
    return true;
  };
  auto texts = [&](const char* name, QString LessonTypeSettings::*field) {
    const pugi::xml_node c = e(name);
    if (!c) return;
    for (LessonTypeSettings& t : s) (t.*field).clear();
    forEachPiece(c.child_value(), ',', n,
                 [&](qsizetype t, std::string_view piece) { s[t].*field = cache.Get(piece); });
  };
  // Each list sets fields of its own, so they are taken in the writer's
  // order. 连堂, 分组 and 尽量排 are always in files of this program; an
  // absent one keeps the values the record holds.
  numbers("课时", &LessonTypeSettings::课时);
  texts("课时分布", &LessonTypeSettings::课时分布);
  numbers("连堂", &LessonTypeSettings::连堂);
  numbers("尽量排", &LessonTypeSettings::尽量排);
  texts("分组", &LessonTypeSettings::分组);
  if (!numbers("折算", &LessonTypeSettings::折算))
    for (LessonTypeSettings& t : s) t.折算 = 100;
  bool limits = numbers("日最大课时", &LessonTypeSettings::日最大课时);
  limits = numbers("间隔天数", &LessonTypeSettings::间隔天数) && limits;
  limits = numbers("上午最大课时数", &LessonTypeSettings::上午最大课时数) && limits;
  limits = numbers("下午最大课时数", &LessonTypeSettings::下午最大课时数) && limits;
  return limits;
}

// Record 0 keeps what it held, records 1.. start blank.
template <class T>
void sizeRecords(QList<T>& list, qsizetype n) {
  if (list.isEmpty()) list.reserve(n);
  list.resize(1);
  list.resize(n);
}

// ---- sections -------------------------------------------------------------

struct Reader {
  TextCache cache;
  files::SharedCopies<QList<qint16>> lists;  // codes and combined-course marks
  files::SharedCopies<QList<LessonTypeSettings>> typeLists;
  std::vector<qsizetype> subjectCounts;  // from the shape check
  void text(pugi::xml_node c, QString& field) {
    if (c) textOf(c.child_value(), field);
  }
  void textOf(const char* s, QString& field) { assign(cache.Get(s), field); }
  void textOf(const char* s, QString& field, TextCache::Memo& memo) {
    assign(cache.Get(s, memo), field);
  }
  static void assign(const QString& t, QString& field) {
    if (!(t.isNull() && field.isNull())) field = t;
  }
  TextCache::Memo cellMemos[4];  // 课程, 预设, 教室, 教师 of the last cell
  qsizetype slotCount = 0;       // 上课天数 × 日课时 of the file
  qsizetype cells = 0;           // and × 周数
  qsizetype types = 0;           // lesson types of the file
  bool lackingLimits = false;
  // Classes and teachers read before the school is replaced, each list in
  // place of the model's when it holds any.
  QList<ClassRecord> readClasses;
  QList<TeacherRecord> readTeachers;

  void useShape(const FileShape& s) {
    slotCount = s.slotCount();
    cells = s.cellCount();
    types = s.types;
  }

  void settings(pugi::xml_node sys, bool v3);
  void limitTables(pugi::xml_node sys);
  void weekPlan(pugi::xml_node sys);
  void courses(pugi::xml_node root);
  void groups(pugi::xml_node sys);
  void gradesAndRooms(pugi::xml_node root);
  void classes(pugi::xml_node root);
  void teachers(pugi::xml_node root);
  void readClass(pugi::xml_node e, qsizetype k, qsizetype subjectCount, ClassRecord& c);
  void readTeacher(pugi::xml_node e, TeacherRecord& t);
  template <class T>
  static T& nextRecord(QList<T>& read, const QList<T>& model);
  void takeClass(pugi::xml_node e, qsizetype subjectCount) {
    ClassRecord& c = nextRecord(readClasses, M.Classes);
    readClass(e, readClasses.size() - 1, subjectCount, c);
  }
  void takeTeacher(pugi::xml_node e) { readTeacher(e, nextRecord(readTeachers, M.Teachers)); }
  void putReadRecords();
  void storeCodes(pugi::xml_node c, QList<qint16>& codes);
  void cell(pugi::xml_node e, CellRecord& cell);
};

void Reader::settings(pugi::xml_node sys, bool v3) {
  // A file without a school name keeps the program's.
  if (const auto t = ChildText(sys, "学校名"); t && !t->isEmpty()) M.学校名 = *t;
  ReadText(sys, "课表名", M.课表名);
  readList(sys, "所有课性质", M.所有课性质);
  readList(sys, "课时名", M.课时名);
  readList(sys, "科目性质", M.科目性质);
  ReadFlag(sys, "课表简化", M.课表简化);
  ReadInt16(sys, "日课时", M.日课时);
  ReadInt16(sys, "周数", M.周数);
  ReadInt16(sys, "上课天数", M.上课天数);
  if (v3) {
    M.上课天数 = 7;
  } else {
    readList(sys, "日期名称", M.日期名称);
    M.日期名称.resize(qMax<qsizetype>(0, M.上课天数));
  }
  const qint64 last = qint64(M.日课时) * M.上课天数 * M.周数 - 1;
  if (last >= -32768 && last <= 32767) M.LastCell = qint16(last);

  if (sys.child("有效天数"))
    ReadInt16(sys, "有效天数", M.有效天数);
  else
    M.有效天数 = M.上课天数;
  if (sys.child("极简"))
    ReadFlag(sys, "极简", M.极简);
  else
    M.极简 = 0;
  if (sys.child("正课节数"))
    ReadInt16(sys, "正课节数", M.正课节数);
  else
    M.正课节数 = M.日课时;
  ReadFlag(sys, "开启ID", M.开启ID);
  ReadText(sys, "批量命令", M.批量命令);
  ReadInt16(sys, "学校ID", M.学校ID);
  if (const auto t = ChildText(sys, "极限参数")) ReadDayLimits(*t, M.极限参数);
  limitTables(sys);
  ReadText(sys, "排课选项", M.排课选项);
  const QStringList options = conv::Split(M.排课选项, QStringLiteral("|"));
  for (qsizetype i = 0; i < options.size() && i <= 40; ++i)
    if (const auto v = conv::ToInt16(options[i])) M.SchedulingOptions[size_t(i)] = *v;
  if (sys.child("排课方式"))
    ReadInt16(sys, "排课方式", M.排课方式);
  else
    M.排课方式 = 4;
  if (const auto t = ChildText(sys, "自动帮助"))
    M.自动帮助 = *t == QStringLiteral("否") ? 0 : -1;
  else
    M.自动帮助 = -1;
  ReadText(sys, "打印选项", M.打印选项);
  const QString vbCrLf = QStringLiteral("VBCRLF"), crLf = QStringLiteral("\r\n");
  if (const auto t = ChildText(sys, "课表页眉"))
    M.课表页眉 = QString(*t).replace(vbCrLf, crLf);
  else
    M.课表页眉 = M.课表名;
  if (const auto t = ChildText(sys, "课表页脚"))
    M.课表页脚 = QString(*t).replace(vbCrLf, crLf);
  else
    M.课表页脚 = M.学校名;
  if (sys.child("每排课表"))
    ReadInt16(sys, "每排课表", M.每排课表);
  else
    M.每排课表 = 1;
  weekPlan(sys);
}

void Reader::limitTables(pugi::xml_node sys) {
  LimitTables& t = M.最值;
  int i = 0;
  for (pugi::xml_node row = sys.child("最值").child("最大课时"); row && i < LimitTables::kSize;
       row = row.next_sibling("最大课时"), ++i) {
    ReadInt16(row, "日", t.日[size_t(i)]);
    ReadInt16(row, "上午", t.上午[size_t(i)]);
    ReadInt16(row, "下午", t.下午[size_t(i)]);
    ReadInt16(row, "连堂", t.连堂[size_t(i)]);
    ReadInt16(row, "间隔", t.间隔[size_t(i)]);
  }
}

void Reader::weekPlan(pugi::xml_node sys) {
  readList(sys, "预设课表", M.预设课表);
  for (QString& p : M.预设课表)
    if (!p.isEmpty()) p = QStringLiteral("自动");
  if (const pugi::xml_node c = sys.child("课性质"); c && *c.child_value()) {
    const char* s = c.child_value();
    qsizetype n = 1;
    for (const char* p = s; *p; ++p) n += *p == ',';
    QList<qint16> list(n, 0);
    forEachNumber(s, ',', n, [&](qsizetype i, qint16 v) { list[i] = v; });
    M.课性质 = list;
  }
  const pugi::xml_node periods = sys.child("课时");
  const qsizetype n = CountChildren(periods, "课时");
  if (n == 0) return;
  sizeRecords(M.Periods, n);
  qsizetype i = 0;
  for (pugi::xml_node e = periods.child("课时"); e; e = e.next_sibling("课时"), ++i) {
    PeriodRecord& p = M.Periods[i];
    ReadText(e, "名称", p.名称);
    ReadFlag(e, "连堂", p.连堂);
    ReadInt16(e, "性质", p.性质);
    ReadInt16(e, "类型", p.类型);
    ReadInt32(e, "上课时间", p.上课时间);
    ReadInt32(e, "下课时间", p.下课时间);
  }
}

void Reader::courses(pugi::xml_node root) {
  const pugi::xml_node section = root.child("特殊课程");
  const qsizetype n = CountChildren(section, "课程");
  if (n == 0) return;
  sizeRecords(M.SpecialCourses, n);
  qsizetype i = 0;
  for (pugi::xml_node e = section.child("课程"); e; e = e.next_sibling("课程"), ++i) {
    SpecialCourseRecord& c = M.SpecialCourses[i];
    QList<qint16> list(slotCount, 0);
    if (const pugi::xml_node t = e.child("课表"))
      forEachNumber(t.child_value(), ',', slotCount, [&](qsizetype s, qint16 v) { list[s] = v; });
    c.课表 = list;
    ReadText(e, "课程", c.课程);
    ReadInt16(e, "周", c.周);
    if (const auto t = ChildText(e, "教师")) c.教师 = conv::Split(*t, QStringLiteral("|"));
    if (const auto t = ChildText(e, "班级")) c.班级 = conv::Split(*t, QStringLiteral("|"));
  }
}

// Requirement codes are stored as read; the class cells and the teachers
// that they describe come from their own sections.
void Reader::storeCodes(pugi::xml_node c, QList<qint16>& codes) {
  if (!c) return;
  if (auto read = RequirementCodes(c.child_value(), slotCount)) codes = lists.Share(*read);
}

void Reader::groups(pugi::xml_node sys) {
  const pugi::xml_node section = sys.child("科目组");
  const qsizetype n = CountChildren(section, "科目组");
  if (n == 0) return;
  sizeRecords(M.Groups, n);
  qsizetype g = 0;
  for (pugi::xml_node e = section.child("科目组"); e; e = e.next_sibling("科目组"), ++g) {
    GroupRecord& r = M.Groups[g];
    ChildIndex f(e);
    SetText(f("名称"), r.名称);
    SetText(f("组长"), r.组长);
    SetText(f("拼音码"), r.拼音码);
    SetInt16(f("主科"), r.Template.主科);
    SetFlag(f("是否科目"), r.是否科目);
    SetText(f("特殊情况"), r.特殊情况);
    storeCodes(f("特殊情况科目"), r.Template.特殊);
    r.Template.TypeSettings.resize(types);
    r.Template.名称 = r.名称;
    if (!readTypeLists(f, r.Template.TypeSettings, cache)) lackingLimits = true;
  }
}

void Reader::gradesAndRooms(pugi::xml_node root) {
  const pugi::xml_node grades = root.child("年级");
  if (const qsizetype n = CountChildren(grades, "年级")) {
    sizeRecords(M.Grades, n);
    qsizetype i = 0;
    for (pugi::xml_node e = grades.child("年级"); e; e = e.next_sibling("年级"), ++i) {
      GradeRecord& g = M.Grades[i];
      ReadText(e, "名称", g.名称);
      ReadText(e, "简称", g.简称);
      if (g.简称.endsWith(u'.')) g.简称[g.简称.size() - 1] = u'．';
      ReadInt16(e, "ID", g.ID);
    }
  }
  const pugi::xml_node rooms = root.child("教室");
  if (const qsizetype n = CountChildren(rooms, "教室")) {
    sizeRecords(M.Rooms, n);
    qsizetype i = 0;
    for (pugi::xml_node e = rooms.child("教室"); e; e = e.next_sibling("教室"), ++i) {
      RoomRecord& r = M.Rooms[i];
      ReadText(e, "名称", r.名称);
      ReadText(e, "拼音码", r.拼音码);
      ReadText(e, "特殊情况", r.特殊情况);
      ReadInt16(e, "班数", r.班数);
    }
  }
}

void Reader::classes(pugi::xml_node root) {
  const pugi::xml_node section = root.child("班");
  const qsizetype n = qsizetype(subjectCounts.size());
  if (n == 0) return;
  sizeRecords(M.Classes, n);
  qsizetype k = 0;
  for (pugi::xml_node e = section.child("班"); e; e = e.next_sibling("班"), ++k)
    readClass(e, k, subjectCounts[size_t(k)], M.Classes[k]);
}

// As sizeRecords does: record 0 keeps what the model's held, the others
// start blank.
template <class T>
T& Reader::nextRecord(QList<T>& read, const QList<T>& model) {
  if (read.isEmpty()) {
    read = model;
    read.resize(1);
  } else {
    read.emplace_back();
  }
  return read.back();
}

void Reader::putReadRecords() {
  if (!readClasses.isEmpty()) M.Classes = std::move(readClasses);
  if (!readTeachers.isEmpty()) M.Teachers = std::move(readTeachers);
  TeacherNamesChanged();
}

void Reader::readClass(pugi::xml_node e, qsizetype k, qsizetype subjectCount, ClassRecord& c) {
  ChildIndex f(e);
  SetText(f("班名"), c.班名);
  SetText(f("年级名"), c.年级名);
  SetInt16(f("ID"), c.ID);
  SetText(f("班名简"), c.班名简);
  SetText(f("年级名简"), c.年级名简);
  SetText(f("班主任"), c.班主任);
  SetFlag(f("默认预设课表"), c.默认预设课表);
  SetFlag(f("锁定"), c.锁定);

  const pugi::xml_node subjects = f("科目");
  if (subjectCount) {
    sizeRecords(c.科目, subjectCount);
    qsizetype s = 0;
    for (pugi::xml_node se = subjects.child("科目"); se; se = se.next_sibling("科目"), ++s) {
      ClassSubjectRecord& r = c.科目[s];
      ChildIndex sf(se);
      text(sf("名称"), r.名称);
      text(sf("教师"), r.教师);
      text(sf("教室"), r.教室);
      storeCodes(sf("特殊"), r.特殊);
      r.TypeSettings.resize(types);
      if (!readTypeLists(sf, r.TypeSettings, cache)) lackingLimits = true;
      r.TypeSettings = typeLists.Share(r.TypeSettings);
    }
  } else if (c.科目.isEmpty()) {
    // Every class holds at least one subject record, as a new class does.
    ClassSubjectRecord blank;
    blank.特殊 = QList<qint16>(slotCount, 0);
    blank.TypeSettings = QList<LessonTypeSettings>(types);
    c.科目.append(blank);
  }

  const pugi::xml_node cellList = f("课表");
  qsizetype nc = 0;
  for (pugi::xml_node ce = cellList.child("课表"); ce; ce = ce.next_sibling("课表"), ++nc) {
    if (nc == 0)
      sizeRecords(c.课表, qMax<qsizetype>(1, cells));
    else if (nc == c.课表.size())
      c.课表.emplace_back();
    CellRecord& out = c.课表[nc];
    cell(ce, out);
    out.OwnerClass = qint16(k);
  }
  if (nc > 0 && nc < c.课表.size()) c.课表.resize(nc);
}

// The cells are most of the file: their children are taken in one walk,
// the first of each name counting, whatever their order.
void Reader::cell(pugi::xml_node e, CellRecord& cell) {
  static constexpr const char* kNames[] = {"课程", "预设", "教室", "连堂", "教师", "特殊", "锁定"};
  constexpr int kFields = int(std::size(kNames));
  unsigned seen = 0;
  int next = 0;  // the field the writer puts next
  // Texts between the elements have no name and match none.
  for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling()) {
    const char* name = c.name();
    int f = next < kFields && SameName(name, kNames[next]) ? next : -1;
    for (int i = 0; f < 0 && i < kFields; ++i)
      if (SameName(name, kNames[i])) f = i;
    if (f < 0 || seen & (1u << f)) continue;
    seen |= 1u << f;
    next = f + 1;
    const char* value = c.child_value();
    switch (f) {
      case 0:
        textOf(value, cell.课程, cellMemos[0]);
        break;
      case 1:
        textOf(value, cell.预设, cellMemos[1]);
        break;
      case 2:
        textOf(value, cell.教室, cellMemos[2]);
        break;
      case 3:
        if (const auto v = Int16Of(value)) cell.连堂 = *v;
        break;
      case 4:
        textOf(value, cell.教师, cellMemos[3]);
        break;
      case 5:
        if (const auto v = Int16Of(value)) cell.特殊 = *v;
        break;
      default:
        if (const auto v = FlagOf(value)) cell.锁定 = conv::Flag(*v);
        break;
    }
  }
}

void Reader::teachers(pugi::xml_node root) {
  const pugi::xml_node section = root.child("教师");
  const qsizetype n = CountChildren(section, "教师");
  if (n == 0) return;
  sizeRecords(M.Teachers, n);
  qsizetype i = 0;
  for (pugi::xml_node e = section.child("教师"); e; e = e.next_sibling("教师"), ++i)
    readTeacher(e, M.Teachers[i]);
  TeacherNamesChanged();
}

void Reader::readTeacher(pugi::xml_node e, TeacherRecord& t) {
  ChildIndex f(e);
  text(f("姓名"), t.姓名);  // shared with the cells that name the teacher
  SetInt16(f("ID"), t.ID);
  SetText(f("拼音码"), t.拼音码);
  SetInt16(f("性别"), t.性别);
  SetFlag(f("锁定"), t.锁定);
  SetText(f("所属组"), t.所属组);
  SetText(f("特殊情况"), t.特殊情况);
  if (const pugi::xml_node c = f("课表"); c && *c.child_value())
    t.课表 = OccupancyOf(c.child_value(), cells);
  if (t.课表.isEmpty()) t.课表 = QList<qint16>(cells, -1);
  t.大课.resize(cells, 0);
  if (const pugi::xml_node c = f("大课")) {
    qint16* big = t.大课.data();
    forEachNumber(c.child_value(), '|', cells, [&](qsizetype m, qint16 v) { big[m] = v; });
  }
  t.大课 = lists.Share(t.大课);
}

bool knownVersion(const QString& v) {
  return v == QLatin1String("V3.0") || v == QLatin1String("V6.0");
}

// The stored password is empty or the one typed.
bool passwordMatches(pugi::xml_node sys) {
  const QString stored = conv::Trim(ChildText(sys, "密码").value_or(QString()));
  return stored.isEmpty() || PasswordMatches(stored, FileValues().TypedPassword);
}

// What the settings, read before the records, make of them.
struct PieceRead {
  enum class Take { Undecided, Nothing, Counts, Records } take = Take::Undecided;
  std::optional<ShapeTally> tally;
  std::optional<bool> passwordOk;
};

enum class PiecesEnd {
  Parsed,     // the skeleton is in the document, the records in the reader
  Malformed,  // no document
  Refused,    // a check of the settings or the sizes failed
  Unsure,     // to be read whole
};

// Each outcome but Parsed is known before the rest of the file is read.
bool decideFromSettings(QByteArray text, Reader& r, PieceRead& p) {
  pugi::xml_document doc;
  if (!parseInPlace(doc, text.data(), text.size())) return false;
  const pugi::xml_node sys = doc.first_child();
  const pugi::xml_node version = sys.child("版本");
  if (!version) return false;
  const QString v = NodeText(version);
  if (!knownVersion(v)) {
    // Whether it is a document at all is all that counts.
    p.take = PieceRead::Take::Nothing;
    return true;
  }
  const auto shape = fileShape(sys, v == QLatin1String("V3.0"));
  if (!shape) return false;
  r.useShape(*shape);
  p.tally.emplace(*shape);
  p.passwordOk = passwordMatches(sys);
  p.take = *p.passwordOk ? PieceRead::Take::Records : PieceRead::Take::Counts;
  return true;
}

// Reads the file a piece at a time: the skeleton into `d`, the records
// into the reader, without touching the model.
PiecesEnd readInPieces(const QString& path, Document& d, Reader& r, PieceRead& p) {
  TextPieces text;
  switch (text.Open(path, g_probe.pieceBytes)) {
    case TextPieces::Opened::Failed:
      return PiecesEnd::Malformed;
    case TextPieces::Opened::Unsure:
      return PiecesEnd::Unsure;
    case TextPieces::Opened::Ok:
      break;
  }
  SectionCutter cut;
  pugi::xml_document record;
  bool atEnd = false;
  qint64 total = 0;
  auto held = [&] {
    g_probe.heldBytes = qMax(g_probe.heldBytes, qint64(cut.BytesHeld() + text.RawBytesHeld()));
  };
  for (;;) {
    const SectionCutter::Event e = cut.Next();
    if (e == SectionCutter::Event::More) {
      if (atEnd) break;
      cut.Compact();
      const qsizetype before = cut.Text().size();
      atEnd = !text.Next(cut.Text());
      const qsizetype added = cut.Text().size() - before;
      total += added;
      held();
      // The parser takes a NUL for the end of its text, where a piece ends
      // elsewhere than the whole.
      if (std::memchr(cut.Text().constData() + before, 0, size_t(added))) return PiecesEnd::Unsure;
      continue;
    }
    if (e == SectionCutter::Event::Unsure) return PiecesEnd::Unsure;
    if (e == SectionCutter::Event::System) {
      if (!decideFromSettings(cut.SystemText(), r, p)) return PiecesEnd::Refused;
      continue;
    }
    if (!parseInPlace(record, cut.RecordData(), cut.RecordSize())) return PiecesEnd::Malformed;
    const bool isClass = cut.RecordKind() == SectionCutter::Kind::Class;
    const pugi::xml_node el = record.first_child();
    if (!cut.RecordInFirstSection() || !SameName(el.name(), isClass ? "班" : "教师")) continue;
    if (p.take == PieceRead::Take::Undecided) return PiecesEnd::Unsure;  // before 系统
    if (p.take == PieceRead::Take::Nothing) continue;
    const bool take = p.take == PieceRead::Take::Records;
    if (isClass) {
      const qsizetype subjects = CountChildren(el.child("科目"), "科目");
      if (!p.tally->AddClass(subjects, CountChildren(el.child("课表"), "课表")))
        return PiecesEnd::Refused;
      if (take) r.takeClass(el, subjects);
    } else {
      if (!p.tally->AddTeachers(1)) return PiecesEnd::Refused;
      if (take) r.takeTeacher(el);
    }
  }
  cut.End();
  held();
  if (total == 0) return PiecesEnd::Malformed;
  d.text = std::move(cut.Skeleton());
  return parseText(d) ? PiecesEnd::Parsed : PiecesEnd::Malformed;
}

QString notTimetableText(const QString& path) {
  return QStringLiteral("打开文件") + path +
         QStringLiteral(
             "失败！ \n\n"
             "    原因可能是：上次打开课表文件的地址现在无法打开，或者这不是一个课表文件\n\n"
             "    请单击“文件”—“打开”打开已有的课表文件\n\n"
             "    或者单击“文件”—“新建课表”建立一个新的课表文件。\n\n"
             "    "
             "系统已经为您自动建好了一个测试用的小课表，单击“文件”—“保存”可以把这个课表保存下来。");
}

}  // namespace

QByteArray TimetableTextAsUtf8(const QByteArray& bytes) {
  const TextForm form = *TextFormOf(bytes, true);
  if (form == TextForm::Utf8) return bytes;
  if (form == TextForm::Utf8Bom) return bytes.mid(3);
  Utf8Converter convert(form);
  QByteArray out;
  convert.Feed(bytes, out);
  convert.Finish(out);
  return out;
}

TimetableReadProbe& TimetableReading() { return g_probe; }

XmlOpenResult OpenXML(const QString& FileName) {
  FileWindowView& view = FileView();
  view.Show();
  view.SetCaption(QStringLiteral("正在打开课表文件，请稍侯..."));
  FileValues().OpenPath = FileName;

  const QFileInfo info(FileName);
  if (!info.isFile() || info.isHidden()) {
    UI().MessageBox(
        QStringLiteral("(") + FileName +
            QStringLiteral(")没有找到这个文件,请单击文件－打开，在其它地方找到这个文件！"),
        MsgButtons::Ok);
    M.CurrentFile.clear();
    view.Close();
    return XmlOpenResult::Missing;
  }

  auto notTimetable = [&] {
    M.CurrentFile.clear();
    view.Close();
    ShowTip(notTimetableText(FileName), -1);
    return XmlOpenResult::NotTimetable;
  };
  g_probe.heldBytes = 0;
  auto d = std::make_unique<Document>();
  auto r = std::make_unique<Reader>();
  PieceRead pieces;
  const PiecesEnd end = g_probe.whole ? PiecesEnd::Unsure : readInPieces(FileName, *d, *r, pieces);
  const bool inPieces = end != PiecesEnd::Unsure;
  g_probe.inPieces = inPieces;
  if (!inPieces) {
    d = std::make_unique<Document>();
    r = std::make_unique<Reader>();
    pieces = PieceRead();
  }
  const bool parsed = inPieces ? end == PiecesEnd::Parsed : loadDocument(FileName, *d);
  const pugi::xml_node root = d->doc.child("课表信息");
  const pugi::xml_node sys = root.child("系统");
  const pugi::xml_node version = sys.child("版本");
  if (!parsed || !version) return notTimetable();
  const QString v = NodeText(version);
  if (!knownVersion(v)) {
    ShowTip(QStringLiteral("课表文件的版本不对，不能打开。请下载最新版的软件试试。"), 40);
    view.Close();
    return XmlOpenResult::WrongVersion;
  }
  const bool v3 = v == QLatin1String("V3.0");
  const std::optional<FileShape> shape = fileShape(sys, v3);
  std::vector<qsizetype> subjectCounts;
  const ptrdiff_t textSize = ptrdiff_t(d->text.size());
  const bool sane =
      shape && (inPieces ? pieces.tally && pieces.tally->Rest(root, sys)
                         : saneShape(root, sys, *shape, textSize, false, subjectCounts) ||
                               saneShape(root, sys, *shape, textSize, true, subjectCounts));
  if (!sane) return notTimetable();

  const QString stored = conv::Trim(ChildText(sys, "密码").value_or(QString()));
  const QString typed = FileValues().TypedPassword;
  if (!(pieces.passwordOk ? *pieces.passwordOk : passwordMatches(sys))) {
    d.reset();
    r.reset();
    view.ShowPasswordPrompt();
    return XmlOpenResult::PasswordAsked;
  }
  M.密码 = stored.isEmpty() ? QString() : typed;

  r->subjectCounts = std::move(subjectCounts);
  r->useShape(*shape);
  r->settings(sys, v3);
  r->courses(root);
  r->groups(sys);
  r->gradesAndRooms(root);
  if (inPieces) {
    r->putReadRecords();
  } else {
    r->classes(root);
    r->teachers(root);
  }
  const bool lackingLimits = r->lackingLimits;
  r.reset();
  RenewRecordSerials();
  const QStringList renamed = RenameNamesakes();
  // The document is freed with the open: freed here, its memory would be
  // scattered by the steps below, and the next open would parse slower.

  SchoolReplaced();
  // Both divide by the teaching days; without any they would fail at once.
  if (M.有效天数 != 0) {
    if (lackingLimits) ApplyLimitTablesAll();
    RaiseLimitTables();
  }
  M.ClassSnapshot = M.Classes;
  M.TeacherSnapshot = M.Teachers;
  CheckModel();
  M.EnforceWeeklyCounts = -1;
  view.SetProgress(QStringLiteral("打开完毕！"));
  view.SetProgress(QStringLiteral("正在设置教师分组，请稍候..."));
  UI().DoEvents();
  view.Close();
  UI().WriteTreeview1();
  M.CurrentFile = FileName;
  CheckMenuFile(M.CurrentFile);
  TellOfRenamedTeachers(renamed);
  return XmlOpenResult::Opened;
}

QString TimetableFileRefusal() {
  const FileShape shape{M.上课天数, M.日课时, M.周数,
                        conv::Split(M.所有课性质.join(u','), QStringLiteral(",")).size()};
  ShapeTally tally(shape);
  const auto fits = [&] {
    for (const ClassRecord& c : M.Classes)
      if (!tally.AddClass(c.科目.size(), c.课表.size())) return false;
    return tally.AddTeachers(M.Teachers.size()) &&
           tally.Rest({M.Groups.size(), M.SpecialCourses.size(), M.Grades.size(), M.Rooms.size(),
                       M.Periods.size()});
  };
  const bool week = shape.days >= 1 && shape.periods >= 1 && shape.weeks >= 1 && shape.weeks <= 4 &&
                    shape.cellCount() <= kMaxCellIndexes && shape.types >= 1 &&
                    shape.types <= kMaxEntries;
  const Bound bound = !week ? Bound::Week : fits() ? Bound::None : tally.Failed();
  const qsizetype cells = qMax<qsizetype>(1, shape.cellCount());
  const qsizetype weekSlots = qMax<qsizetype>(1, shape.slotCount());
  switch (bound) {
    case Bound::None:
      return QString();
    case Bound::Week:
      return QStringLiteral(
                 "课表文件只能保存每周 1 至 4 周、至多 %1 个课时格、1 至 %2 种课性质的课表")
          .arg(kMaxCellIndexes)
          .arg(kMaxEntries);
    case Bound::Classes:
      return QStringLiteral("班级过多：课表文件至多能保存 %1 个班级").arg(kMaxEntries);
    case Bound::ClassSubjects:
      return QStringLiteral("一个班的科目过多：课表文件每班至多能保存 %1 个科目").arg(kMaxEntries);
    case Bound::ClassCells:
      return QStringLiteral("班级过多：每周 %1 个课时格时，课表文件至多能保存 %2 个班级")
          .arg(cells)
          .arg(kMaxClassCells / cells);
    case Bound::Teachers:
      return QStringLiteral("教师过多：课表文件至多能保存 %1 位教师").arg(kMaxEntries);
    case Bound::TeacherCells:
      return QStringLiteral("教师过多：每周 %1 个课时格时，课表文件至多能保存 %2 位教师")
          .arg(cells)
          .arg(kMaxTeacherCells / cells);
    case Bound::Lists:
      return QStringLiteral("科目组、特殊课程、年级、教室或课时过多：课表文件每种至多能保存 %1 个")
          .arg(kMaxEntries);
    case Bound::TypeEntries:
      return QStringLiteral("科目过多：%1 种课性质时，课表文件至多能保存 %2 个科目（含科目组）")
          .arg(shape.types)
          .arg(kMaxTypeEntries / qMax<qsizetype>(1, shape.types));
    case Bound::SlotEntries:
      return QStringLiteral(
                 "科目过多：每周 %1 节课时，课表文件至多能保存 %2 个科目（含科目组和特殊课程）")
          .arg(weekSlots)
          .arg(kMaxSlotEntries / weekSlots);
  }
  return QString();
}

}  // namespace zu
