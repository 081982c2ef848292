// The reader of the workbook timetable file. Each cell is read by itself: a
// value that does not convert leaves its field as it was. A workbook whose
// shape cannot be followed (a sheet or a closing label missing, a week the
// model cannot hold) is not read at all: the school is put back as it was.

#include <QHash>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "files/DayLimits.h"
#include "files/FileWindow.h"
#include "files/SharedCopies.h"
#include "files/WorkbookTimetable.h"
#include "files/XmlCommon.h"
#include "files/XmlTimetable.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "model/ShownRecord.h"
#include "operations/ClassSubjects.h"
#include "platform/SheetValues.h"
#include "platform/TextConv.h"
#include "platform/Workbook.h"

namespace zu {
namespace {

using platform::CellType;
using platform::CellValue;
using platform::SheetValues;

// The workbook does not have the shape of a timetable file.
struct Damaged {};
// The workbook could not be read; the message says why.
struct Unread {
  QString why;
};

const QString kFullStop = QStringLiteral("．");

void progress(const QString& s) { FileView().SetProgress(s); }

class SheetReader {
 public:
  explicit SheetReader(const SheetValues* ws) : ws_(ws) {
    if (!ws_) throw Damaged{};
    // The rows past 32767 that a large school fills are read as well.
    lastRow_ = ws_->IsEmpty() ? 0 : ws_->ValueArea().row2;
  }
  int LastRow() const { return lastRow_; }
  CellValue Value(int r, int c) const { return ws_->ValueAt(r, c); }
  // The text of a cell: a number as its decimal text, empty as "";
  // nullopt for an error value.
  std::optional<QString> Text(int r, int c) const {
    const CellValue v = Value(r, c);
    if (v.Type() == CellType::Error) return std::nullopt;
    return v.ToText();
  }
  QString TextOr(int r, int c) const { return Text(r, c).value_or(QString()); }
  // Whether column A holds exactly `label` (a number or empty cell never).
  bool Holds(int r, const QString& label) const {
    const CellValue v = Value(r, 1);
    return v.IsText() && v.TextValue() == label;
  }
  // Column A ends a table: its closing label, or a value that is no value.
  bool Ends(int r, const QString& label) const {
    return Holds(r, label) || Value(r, 1).Type() == CellType::Error;
  }

  void ReadText(int r, int c, QString& field) const {
    if (const auto t = Text(r, c)) field = *t;
  }
  void ReadFlag(int r, int c, qint16& field) const {
    bool ok = false;
    const bool b = Value(r, c).ToBool(&ok);
    if (ok) field = conv::Flag(b);
  }
  std::optional<double> Number(int r, int c) const {
    const CellValue v = Value(r, c);
    switch (v.Type()) {
      case CellType::Empty:
        return 0.0;
      case CellType::Logical:
        return v.LogicalValue() ? -1.0 : 0.0;
      case CellType::Integer:
      case CellType::Number:
        return v.ToNumber();
      case CellType::Text: {
        const QString t = conv::Trim(v.TextValue());
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (ok) return d;
        return std::nullopt;
      }
      default:
        return std::nullopt;
    }
  }
  void ReadInt16(int r, int c, qint16& field) const {
    if (const auto d = Number(r, c))
      if (const auto v = conv::ToInt16(*d)) field = *v;
  }
  void ReadInt32(int r, int c, qint32& field) const {
    if (const auto d = Number(r, c)) {
      const double v = std::nearbyint(*d);
      if (v >= -2147483648.0 && v <= 2147483647.0) field = qint32(v);
    }
  }
  // Moves to the next row; past the last used row the labels it seeks
  // can no longer come.
  int Next(int r) const {
    if (r >= lastRow_) throw Damaged{};
    return r + 1;
  }

 private:
  const SheetValues* ws_;
  int lastRow_ = 0;
};

// Record k of a list: the list keeps its records up to k, new ones blank.
template <class T>
T& recordAt(QList<T>& list, qsizetype k) {
  list.resize(k + 1);
  return list[k];
}

QString withFullStop(const QString& s) { return s.endsWith(kFullStop) ? s : s + kFullStop; }

// Calls f(index, piece) for the `sep`-joined pieces of `text`, at most
// `max` of them; an empty text is one empty piece.
template <class F>
void forEachPart(const QString& text, QChar sep, qsizetype max, F f) {
  const QStringView t(text);
  qsizetype from = 0;
  for (qsizetype i = 0; i < max; ++i) {
    const qsizetype at = t.indexOf(sep, from);
    f(i, at < 0 ? t.mid(from) : t.mid(from, at - from));
    if (at < 0) return;
    from = at + 1;
  }
}

// The classes by key; of classes sharing a key, the first.
QHash<QString, qint16> classesByKey() {
  QHash<QString, qint16> index;
  index.reserve(M.Classes.size());
  for (qsizetype k = M.Classes.size() - 1; k >= 0; --k) index.insert(M.Classes[k].Key(), qint16(k));
  return index;
}

qsizetype slotCount() { return qMax<qsizetype>(0, qsizetype(M.上课天数) * M.日课时); }
qsizetype cellCount() { return qMax<qsizetype>(0, qsizetype(M.LastCell) + 1); }

// The day count of the file: B12 holds the days the school was written
// with; without a usable number the school has seven.
qint16 fileDays(const SheetReader& s) {
  const CellValue v = s.Value(12, 2);
  if (v.IsNumeric()) {
    const double d = v.ToNumber();
    if (d >= 1 && d <= 7 && d == std::floor(d)) return qint16(d);
  }
  return 7;
}

void readSettings(const SheetReader& s) {
  // The week first: every positional list below depends on it.
  qint16 periods = M.日课时, weeks = M.周数;
  s.ReadInt16(10, 2, periods);
  s.ReadInt16(11, 2, weeks);
  const qint16 days = fileDays(s);
  const qint64 cells = qint64(periods) * days * weeks;
  if (periods < 1 || weeks < 1 || weeks > 4 || cells > 32768) throw Damaged{};

  // A workbook without a school name keeps the program's.
  if (const auto t = s.Text(4, 2); t && !t->isEmpty()) M.学校名 = *t;
  s.ReadText(5, 2, M.课表名);
  auto list = [&](int r, QStringList& field) {
    if (const auto t = s.Text(r, 2)) field = conv::Split(*t, QStringLiteral(","));
  };
  list(6, M.所有课性质);
  list(7, M.课时名);
  list(8, M.科目性质);
  s.ReadFlag(9, 2, M.课表简化);
  M.日课时 = periods;
  M.周数 = weeks;
  M.上课天数 = days;
  s.ReadInt16(14, 2, M.学校ID);
  M.LastCell = qint16(cells - 1);
  M.LastSlot = qint16(qint32(periods) * days - 1);

  if (const auto t = s.Text(15, 2)) ReadDayLimits(*t, M.极限参数);
  s.ReadText(16, 2, M.排课选项);
  const QStringList options = conv::Split(M.排课选项, QStringLiteral("|"));
  for (qsizetype i = 0; i < options.size() && i <= 40; ++i)
    if (const auto v = conv::ToInt16(options[i])) M.SchedulingOptions[size_t(i)] = *v;
  if (M.打印选项.isEmpty()) M.打印选项 = QStringLiteral("100100100100");

  int r = 17;
  qsizetype k = 0;
  for (r = s.Next(r); !s.Holds(r, QStringLiteral("教师组名")); r = s.Next(r), ++k) {
    PeriodRecord& p = recordAt(M.Periods, k);
    s.ReadText(r, 1, p.名称);
    progress(QStringLiteral("正在读出") + p.名称 + QStringLiteral("设置..."));
    s.ReadFlag(r, 2, p.连堂);
    s.ReadInt16(r, 3, p.性质);
    s.ReadInt16(r, 4, p.类型);
    s.ReadInt32(r, 5, p.上课时间);
    s.ReadInt32(r, 6, p.下课时间);
  }
  k = 0;
  for (r = s.Next(r); !s.Holds(r, QStringLiteral("年级名")); r = s.Next(r), ++k) {
    GroupRecord& g = recordAt(M.Groups, k);
    s.ReadText(r, 1, g.名称);
    s.ReadText(r, 2, g.组长);
    s.ReadText(r, 3, g.拼音码);
    s.ReadInt16(r, 4, g.Template.主科);
    s.ReadFlag(r, 5, g.是否科目);
    s.ReadText(r, 6, g.特殊情况);
    progress(QStringLiteral("正在读出") + g.名称 + QStringLiteral("的设置..."));
  }
  // The templates are not in the workbook; they keep one entry per lesson
  // type and one code per slot, as everything that reads them expects.
  for (GroupRecord& g : M.Groups) {
    g.Template.名称 = g.名称;
    g.Template.TypeSettings.resize(M.所有课性质.size());
    g.Template.特殊.resize(slotCount(), 0);
  }
  k = 0;
  for (r = s.Next(r); !s.Holds(r, QStringLiteral("教室名")); r = s.Next(r), ++k) {
    GradeRecord& g = recordAt(M.Grades, k);
    s.ReadText(r, 1, g.名称);
    s.ReadText(r, 2, g.简称);
    progress(QStringLiteral("正在读出") + g.名称 + QStringLiteral("的设置..."));
    g.简称 = withFullStop(g.简称);
  }
  k = 0;
  for (r = s.Next(r); !s.Holds(r, QStringLiteral("默认预设课表")); r = s.Next(r), ++k) {
    RoomRecord& room = recordAt(M.Rooms, k);
    s.ReadText(r, 1, room.名称);
    s.ReadText(r, 2, room.拼音码);
    s.ReadText(r, 3, room.特殊情况);
    s.ReadInt16(r, 4, room.班数);
    progress(QStringLiteral("正在读出") + room.名称 + QStringLiteral("设置..."));
  }
  if (const auto t = s.Text(r, 2)) M.预设课表 = conv::Split(*t, QStringLiteral(","));
  const qsizetype n = cellCount();
  QList<qint16> types(n, 0);
  const QString c = s.TextOr(r, 3);
  if (c.isEmpty()) {
    for (qsizetype i = 0; i < n; ++i)
      if (const PeriodRecord* p = At(M.Periods, PeriodOfCell(qint16(i)))) types[i] = p->性质;
  } else {
    const QStringList parts = c.split(u',');
    for (qsizetype i = 0; i < n && i < parts.size(); ++i)
      types[i] = conv::ToInt16(QStringLiteral("0") + parts[i]).value_or(0);
  }
  M.课性质 = types;
}

// Returns the row of the title "课时总表"; the classes read in `classesRead`.
int readClassesAndTeachers(const SheetReader& s, qsizetype& classesRead) {
  progress(QStringLiteral("正在读入班级信息..."));
  const qsizetype cells = cellCount();
  ClassSubjectRecord blank;
  blank.特殊 = QList<qint16>(slotCount(), 0);
  blank.TypeSettings = QList<LessonTypeSettings>(M.所有课性质.size());
  int r = 2;
  qsizetype k = 0;
  for (r = s.Next(r); !s.Ends(r, QStringLiteral("全体教师")); r = s.Next(r), ++k) {
    ClassRecord& c = recordAt(M.Classes, k);
    c.科目 = {blank};
    c.课表 = {};  // made once the sheets before the grids have gone
    s.ReadText(r, 1, c.年级名);
    s.ReadText(r, 2, c.班名);
    progress(QStringLiteral("正在读入") + c.年级名 + c.班名 + QStringLiteral("的设置..."));
    s.ReadText(r, 3, c.年级名简);
    c.年级名简 = withFullStop(c.年级名简);
    s.ReadText(r, 4, c.班名简);
    s.ReadText(r, 5, c.班主任);
    s.ReadFlag(r, 6, c.默认预设课表);
    s.ReadFlag(r, 7, c.锁定);
  }
  classesRead = k;
  r = s.Next(r);  // the teacher headers
  k = 0;
  for (r = s.Next(r); !s.Ends(r, QStringLiteral("课时总表")); r = s.Next(r), ++k) {
    recordAt(M.Teachers, k);
    {
      TeacherRecord& t = M.Teachers[k];
      s.ReadText(r, 1, t.姓名);
      progress(QStringLiteral("正在读入教师 ") + t.姓名 + QStringLiteral("★★"));
      s.ReadText(r, 2, t.拼音码);
      s.ReadInt16(r, 3, t.性别);
      s.ReadFlag(r, 4, t.锁定);
      s.ReadText(r, 5, t.所属组);
      s.ReadText(r, 6, t.特殊情况);
    }
    if (const QString g = s.TextOr(r, 7); !g.isEmpty()) TeacherKBText(qint16(k), g);
    TeacherRecord& t = M.Teachers[k];
    // An occupancy kept from before covers the cells of this week.
    if (t.课表.isEmpty()) t.课表 = QList<qint16>(cells, -1);
    t.课表.resize(cells, -1);
  }
  TeacherNamesChanged();
  return r;
}

void readCourses(const SheetReader& s, int r, const QHash<QString, qint16>& classes,
                 files::SharedCopies<QList<qint16>>& lists,
                 files::SharedCopies<QList<LessonTypeSettings>>& typeLists) {
  const qsizetype types = M.所有课性质.size();
  const qsizetype slotTotal = slotCount();
  r += 1;  // the headers
  for (r += 1; r <= s.LastRow(); ++r) {
    const auto key = s.Text(r, 1);
    if (!key) continue;
    if (key->isEmpty() || *key == QStringLiteral("结束")) break;
    const auto found = classes.constFind(*key);
    if (found == classes.cend()) continue;
    ClassRecord* c = &M.Classes[*found];
    if (c->科目.isEmpty() || !c->科目.last().名称.isEmpty()) c->科目.append(ClassSubjectRecord{});
    ClassSubjectRecord& subject = c->科目.last();
    s.ReadText(r, 2, subject.名称);
    progress(QStringLiteral("正在读出") + c->年级名 + c->班名 + subject.名称 +
             QStringLiteral("的设置..."));
    s.ReadText(r, 3, subject.教师);
    s.ReadText(r, 6, subject.教室);
    // One code per slot; pieces that are no codes count 0.
    QList<qint16> codes(slotTotal, 0);
    forEachPart(s.TextOr(r, 7), u'|', slotTotal, [&](qsizetype i, QStringView piece) {
      codes[i] = xmlfile::Int16Of(piece).value_or(0);
    });
    subject.特殊 = lists.Share(codes);
    subject.TypeSettings.resize(types);
    auto typeList = [&](int column, qint16 LessonTypeSettings::*field) {
      forEachPart(s.TextOr(r, column), u',', types, [&](qsizetype j, QStringView piece) {
        if (const auto v = xmlfile::Int16Of(piece)) subject.TypeSettings[j].*field = *v;
      });
    };
    typeList(4, &LessonTypeSettings::课时);
    typeList(5, &LessonTypeSettings::连堂);
    subject.TypeSettings = typeLists.Share(subject.TypeSettings);
  }
}

// Blank cells for the classes read, each owned by its class.
void makeCells(qsizetype classesRead) {
  const qsizetype cells = cellCount();
  for (qsizetype k = 0; k < classesRead; ++k) {
    QList<CellRecord>& list = M.Classes[k].课表;
    list = QList<CellRecord>(cells);
    for (CellRecord& cell : list) cell.OwnerClass = qint16(k);
  }
}

// The values of the sheet named; null when there is none.
std::unique_ptr<SheetValues> sheetValues(platform::WorkbookSheets& book, const QString& name) {
  QString why;
  std::unique_ptr<SheetValues> values = book.Values(name, &why);
  if (!why.isEmpty()) throw Unread{why};
  return values;
}

// The text of a grid sheet's cell as the grids take it: an error value
// gives "".
QString gridText(const CellValue& v) {
  return v.Type() == CellType::Error ? QString() : v.ToText();
}

// A class block of the grid sheets: the row of its key, the class.
struct GridBlock {
  int row;
  qint16 ban;
};

// One grid sheet read row by row, none held but the row at hand. The class
// blocks are found on "真实课程表" (kind 1) as its rows come: from row 1
// on, each row whose column A holds a class key starts a block, whose
// periods fill the rows below it; the first row with nothing in column A
// or "结束" ends them. The other sheets hold them at the same rows. Each
// grid cell of every block is stored, those the sheet leaves empty as "".
class GridRows : public platform::SheetCells {
 public:
  GridRows(int kind, QList<GridBlock>& blocks, const QHash<QString, qint16>& classes,
           files::SharedCopies<QString>& texts)
      : kind_(kind),
        P_(M.日课时),
        D_(M.上课天数),
        blocks_(blocks),
        classes_(classes),
        texts_(texts),
        row_(size_t(D_) + 1),
        finding_(kind == 1) {}

  void Cell(int row, int column, const CellValue& v) override {
    if (row != at_) {
      if (at_ > 0) Row(at_);
      Empty(at_ + 1, row);
      at_ = row;
    }
    if (column <= D_ + 1) {
      row_[size_t(column - 1)] = v;
      held_ = true;
    }
  }
  // Once the sheet's cells have come.
  void End() {
    if (at_ > 0) Row(at_);
    Empty(at_ + 1, INT_MAX);
    if (kind_ != 1) return;
    if (blocks_.isEmpty()) M.日期名称.resize(D_);
    for (const GridBlock& b : std::as_const(blocks_))
      progress(QStringLiteral("正在读入 ") + M.Classes[b.ban].年级名 + M.Classes[b.ban].班名 +
               QStringLiteral("的课表..."));
  }

 private:
  // Row r, whose cells are in row_.
  void Row(int r) {
    if (finding_ && r == next_) {
      const QString t = gridText(row_[0]);
      if (t.isEmpty() || t == QStringLiteral("结束")) {
        finding_ = false;
      } else if (const qint16 ban = classes_.value(t, -1); ban < 0) {
        next_ = r + 1;
      } else {
        if (blocks_.isEmpty()) {
          // The day names head every block; the first one gives them back.
          M.日期名称.resize(D_);
          for (int d = 0; d < D_; ++d)
            if (row_[size_t(d) + 1].Type() != CellType::Error)
              M.日期名称[d] = row_[size_t(d) + 1].ToText();
        }
        blocks_.append({r, ban});
        next_ = r + P_ + 1;
      }
    } else if (const GridBlock* b = BlockOf(r)) {
      const qint16 p = qint16(r - b->row - 1);
      for (int d = 0; d < D_; ++d) Store(b->ban, qint16(d), p, gridText(row_[size_t(d) + 1]));
    }
    if (held_) {
      std::fill(row_.begin(), row_.end(), CellValue());
      held_ = false;
    }
  }
  // Rows from `from` up to `to` (not included), which hold nothing: those
  // that tell.
  void Empty(int from, int to) {
    for (int r = Telling(from); r < to; r = Telling(r + 1)) Row(r);
  }
  // The first row from r on that a block is found on or fills.
  int Telling(int r) {
    int first = finding_ ? std::max(r, next_) : INT_MAX;
    while (block_ < blocks_.size() && blocks_[block_].row + P_ < r) ++block_;
    if (block_ < blocks_.size()) first = std::min(first, std::max(r, blocks_[block_].row + 1));
    return first;
  }
  const GridBlock* BlockOf(int r) {
    while (block_ < blocks_.size() && blocks_[block_].row + P_ < r) ++block_;
    if (block_ < blocks_.size() && blocks_[block_].row < r) return &blocks_[block_];
    return nullptr;
  }
  void Store(qint16 ban, qint16 d, qint16 p, const QString& t) {
    const QString read = QStringLiteral("read");
    if (kind_ < 4) {
      GridCellText(ban, d, p, qint16(kind_), t, read, &texts_);
      return;
    }
    // The room, then the double mark after a comma.
    const qsizetype comma = t.indexOf(u',');
    const qsizetype end = comma < 0 ? -1 : t.indexOf(u',', comma + 1);
    GridCellText(ban, d, p, 4, comma < 0 ? t : t.left(comma), read, &texts_);
    GridCellText(ban, d, p, 5,
                 comma < 0 ? QString() : t.mid(comma + 1, end < 0 ? -1 : end - comma - 1), read);
  }

  const int kind_, P_, D_;
  QList<GridBlock>& blocks_;
  const QHash<QString, qint16>& classes_;
  files::SharedCopies<QString>& texts_;
  std::vector<CellValue> row_;  // columns A to the last day's
  bool held_ = false;           // row_ holds a value
  int at_ = 0;                  // the row whose cells come
  bool finding_;                // blocks are still found
  int next_ = 1;                // the row a block may start on
  qsizetype block_ = 0;         // the first block not yet past
};

// The grid sheets one after another, none held. The class blocks are
// found on "真实课程表"; the other sheets hold them at the same rows.
void readGrids(platform::WorkbookSheets& book, const QHash<QString, qint16>& classes,
               files::SharedCopies<QString>& texts) {
  const QString names[] = {QStringLiteral("真实课程表"), QStringLiteral("教师课程表"),
                           QStringLiteral("预设课程表"), QStringLiteral("教室课程表")};
  {
    const QStringList held = book.SheetNames();
    for (const QString& name : names)
      if (!held.contains(name, Qt::CaseInsensitive)) throw Damaged{};
  }
  QList<GridBlock> blocks;
  for (int kind = 1; kind <= 4; ++kind) {
    GridRows rows(kind, blocks, classes, texts);
    QString why;
    if (!book.Cells(names[kind - 1], rows, &why)) {
      if (!why.isEmpty()) throw Unread{why};
      throw Damaged{};
    }
    rows.End();
    platform::ReturnFreedMemory();
  }
}

}  // namespace

WorkbookReadResult ReadTimetableWorkbook(platform::Workbook& book, QStringList* renamed) {
  const std::unique_ptr<platform::WorkbookSheets> sheets = platform::SheetsOfWorkbook(book);
  return ReadTimetableWorkbook(*sheets, renamed);
}

WorkbookReadResult ReadTimetableWorkbook(platform::WorkbookSheets& book, QStringList* renamed,
                                         QString* unread) {
  progress(QStringLiteral("正在读出系统设置..."));
  const School before = M;  // lists share their data until written
  WorkbookReadResult result = WorkbookReadResult::Read;
  try {
    // Equal texts and lists read share one copy.
    files::SharedCopies<QString> texts;
    files::SharedCopies<QList<qint16>> lists;
    files::SharedCopies<QList<LessonTypeSettings>> typeLists;
    try {
      qsizetype classesRead = 0;
      QHash<QString, qint16> classes;
      {
        const std::unique_ptr<SheetValues> settings = sheetValues(book, QStringLiteral("系统设置"));
        if (!settings) throw Damaged{};
        const CellValue a1 = settings->ValueAt(1, 1), a2 = settings->ValueAt(2, 1);
        if (!a1.IsText() || a1.TextValue() != kWorkbookMarker) throw Damaged{};
        if (!a2.IsText() || a2.TextValue() != kWorkbookVersion) {
          result = WorkbookReadResult::WrongVersion;
          throw Damaged{};
        }
        readSettings(SheetReader(settings.get()));
      }
      {
        const std::unique_ptr<SheetValues> peopleSheet =
            sheetValues(book, QStringLiteral("教师表"));
        const SheetReader people(peopleSheet.get());
        const int courses = readClassesAndTeachers(people, classesRead);
        classes = classesByKey();
        readCourses(people, courses, classes, lists, typeLists);
      }
      platform::ReturnFreedMemory();
      makeCells(classesRead);
      readGrids(book, classes, texts);
    } catch (const Damaged&) {
      if (result == WorkbookReadResult::Read) result = WorkbookReadResult::NotTimetable;
    }
    // A file that a whole load would refuse is not read.
    QString why;
    if (!book.ReadRest(&why)) throw Unread{why};
  } catch (const Unread& u) {
    if (unread) *unread = u.why;
    result = WorkbookReadResult::NotTimetable;
  } catch (const std::bad_alloc&) {
    result = WorkbookReadResult::NotTimetable;
  }
  if (result != WorkbookReadResult::Read) {
    M = before;
    return result;
  }
  RenewRecordSerials();

  // What the workbook does not carry.
  SpecialCourseRecord course;
  course.教师 = {QString()};
  course.班级 = {QString()};
  course.课表 = QList<qint16>(slotCount(), 0);
  M.SpecialCourses = {course};
  const QList<qint16> noCourses(cellCount(), 0);
  for (TeacherRecord& t : M.Teachers) t.大课 = noCourses;
  for (ClassRecord& c : M.Classes)
    for (CellRecord& cell : c.课表) cell.特殊 = 0;
  const QStringList given = RenameNamesakes();
  if (renamed) *renamed = given;
  M.ClassSnapshot = M.Classes;
  M.TeacherSnapshot = M.Teachers;
  SchoolReplaced();
  return WorkbookReadResult::Read;
}

void TellOfTimetableValuesOnly(const platform::WorkbookSheets& book) {
  if (!book.ValuesOnly) return;
  UI().MessageBox(QStringLiteral("课表文件“%1”是旧的 .xls 格式，只读出了其中的数据，没有读出它的"
                                 "格式（字体、颜色、边框、行高和列宽）。要保留这些格式，请在电子"
                                 "表格程序中把它另存为 Excel 工作簿（.xlsx）格式。")
                      .arg(book.FullName),
                  MsgButtons::Ok, MsgIcon::Information);
}

}  // namespace zu
