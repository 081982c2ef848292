// The workbook timetable file: round trip, the rows of every sheet, the grid
// cell codec, and the opens and saves that fail.

#include <QDir>
#include <QFile>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "FilesFixture.h"
#include "files/FileWindow.h"
#include "files/WorkbookTimetable.h"
#include "model/School.h"
#include "model/ShownRecord.h"
#include "platform/SheetValues.h"
#include "platform/Workbook.h"
#include "platform/WorkbookFile.h"
#include "support/HonestWorkbooks.h"
#include "support/TinySchool.h"
#include "support/XlsFile.h"

namespace platform {
// GoogleTest finds PrintTo by the namespace of its argument's type, so it has to stand in
// platform. The type number comes first because an integer 2 and a text "2" have the same text but
// are different values.
void PrintTo(const CellValue& v, std::ostream* os) {
  *os << int(v.Type()) << ":" << v.ToText().toStdString();
}
}  // namespace platform

namespace zu::test {
namespace {

using platform::CellType;
using platform::CellValue;
using platform::Workbook;
using platform::Worksheet;

// The row whose column A holds `label`; 0 when none.
int rowOf(const Worksheet* ws, const char* label) {
  // The first match from the top counts, and only a text cell equal to the label matches. Rows are
  // counted from 1, so 0 cannot be mistaken for a found row; callers here use the result unchecked
  // and rely on the label being there.
  for (int r = 1; r <= ws->UsedArea().row2; ++r)
    if (ws->ValueAt(r, 1) == CellValue(label)) return r;
  return 0;
}

// The part before the bar is the button set and the rest is the text, the form in which
// ui->Messages() gives back a shown message.
const QString kFailed = QStringLiteral("Ok|打开文件失败，可能这个文件不是本系统生成的。");

// Records what the sequences show in the file window.
struct RecordingView : FileWindowView {
  // The view never empties this list, so a test clears it before an open whose progress it wants
  // to judge on its own.
  QStringList progress;
  int closed = 0;
  // The view registers itself on construction and takes itself out again on destruction, so the
  // file window is not left with a pointer to a dead fixture member.
  RecordingView() { SetFileView(this); }
  ~RecordingView() override { SetFileView(nullptr); }
  void Show() override {}
  void SetCaption(const QString&) override {}
  void SetProgress(const QString& t) override { progress.append(t); }
  void ShowPasswordPrompt() override {}
  void Close() override { ++closed; }
};

// The two-week school without its combined course, which the workbook does
// not carry.
void BuildWorkbookSchool() {
  // Starts from the two-week school and takes out or evens up whatever a save and a read would
  // change. What is left must come back line for line in Carried(), so a change to
  // BuildTwoWeekSchool that adds something the workbook does not carry has to be undone here as
  // well.
  BuildTwoWeekSchool();
  for (qsizetype k = 0; k < M.Classes.size(); ++k)
    for (int cell : {6, 7}) {
      // With two weeks a cell is slot * 2 + week, so cells 6 and 7 are both weeks of slot 3. The
      // fresh record also wipes OwnerClass, which is why the class's own index is put back after
      // it and not before.
      M.Classes[k].课表[cell] = CellRecord{};
      M.Classes[k].课表[cell].OwnerClass = qint16(k);
    }
  // A short name without the full stop would gain one on reading.
  for (ClassRecord& c : M.Classes) c.年级名简 = QStringLiteral("初一．");
  // Carried() prints the occupancy of each teacher, so the two cells emptied in the classes have
  // to be free here too. The 大课 list gets one zero per cell, 40 for 5 days, 4 periods and 2 weeks,
  // which is what the round trip expects after reading.
  for (TeacherRecord& t : M.Teachers) {
    t.大课 = QList<qint16>(M.LastCell + 1, 0);
    t.课表[6] = t.课表[7] = -1;
  }
  // One blank entry and not an empty list: after a read the school has exactly one combined course
  // with no 课程, and the school written should look the same.
  SpecialCourseRecord none;
  none.教师 = {QString()};
  none.班级 = {QString()};
  none.课表 = QList<qint16>(M.LastSlot + 1, 0);
  M.SpecialCourses = {none};
}

// Everything the workbook carries, as text.
QStringList Carried() {
  // Two schools count as the same when these lines are equal, so a field left out here is not
  // checked by the tests that compare with it. 大课, the combined courses and the snapshots are
  // absent because the file does not hold them, and 学校名 has a test of its own.
  QStringList out;
  auto add = [&](const QString& s) { out.append(s); };
  // The two-week school gives "shape 5 4 2 39 19": 5 * 4 slots and 5 * 4 * 2 cells, each less one
  // because the last index is stored.
  add(QStringLiteral("shape %1 %2 %3 %4 %5")
          .arg(M.上课天数)
          .arg(M.日课时)
          .arg(M.周数)
          .arg(M.LastCell)
          .arg(M.LastSlot));
  add(M.课表名 + u'|' + M.所有课性质.join(u',') + u'|' + M.课时名.join(u',') + u'|' +
      M.科目性质.join(u',') + u'|' + QString::number(M.课表简化) + u'|' +
      QString::number(M.学校ID) + u'|' + M.排课选项 + u'|' + M.日期名称.join(u','));
  for (qint16 v : M.极限参数) add(QString::number(v));
  for (qint16 v : M.SchedulingOptions) add(QString::number(v));
  add(QStringLiteral("presets ") + M.预设课表.join(u','));
  QStringList types;
  for (qint16 t : M.课性质) types.append(QString::number(t));
  add(QStringLiteral("types ") + types.join(u','));
  for (const PeriodRecord& p : M.Periods)
    add(QStringLiteral("period %1 %2 %3 %4 %5 %6")
            .arg(p.名称)
            .arg(p.连堂)
            .arg(p.性质)
            .arg(p.类型)
            .arg(p.上课时间)
            .arg(p.下课时间));
  for (const GroupRecord& g : M.Groups)
    add(QStringLiteral("group %1 %2 %3 %4 %5 %6")
            .arg(g.名称, g.组长, g.拼音码)
            .arg(g.Template.主科)
            .arg(g.是否科目)
            .arg(g.特殊情况));
  for (const GradeRecord& g : M.Grades) add(QStringLiteral("grade ") + g.名称 + u' ' + g.简称);
  for (const RoomRecord& r : M.Rooms)
    add(QStringLiteral("room %1 %2 %3 %4").arg(r.名称, r.拼音码, r.特殊情况).arg(r.班数));
  for (const ClassRecord& c : M.Classes) {
    add(QStringLiteral("class %1 %2 %3 %4 %5 %6 %7")
            .arg(c.年级名, c.班名, c.年级名简, c.班名简, c.班主任)
            .arg(c.默认预设课表)
            .arg(c.锁定));
    // The lists of a subject are joined into one line, with one entry per lesson type for 课时 and
    // 连堂, so a list that comes back longer or shorter shows up as well as a wrong number.
    for (const ClassSubjectRecord& s : c.科目) {
      QStringList codes, lessons, doubles;
      for (qint16 v : s.特殊) codes.append(QString::number(v));
      for (const LessonTypeSettings& t : s.TypeSettings) {
        lessons.append(QString::number(t.课时));
        doubles.append(QString::number(t.连堂));
      }
      add(QStringLiteral("subject %1 %2 %3 %4 %5 %6")
              .arg(s.名称, s.教师, s.教室, codes.join(u','), lessons.join(u','),
                   doubles.join(u',')));
    }
    // The index is part of the line, so a lesson that moved to another cell is reported at both
    // places.
    for (qsizetype i = 0; i < c.课表.size(); ++i) {
      const CellRecord& k = c.课表[i];
      add(QStringLiteral("cell %1 %2 %3 %4 %5 %6 %7")
              .arg(i)
              .arg(k.课程, k.教师, k.预设, k.教室)
              .arg(k.连堂)
              .arg(k.OwnerClass));
    }
  }
  for (const TeacherRecord& t : M.Teachers) {
    QStringList occ;
    for (qint16 v : t.课表) occ.append(QString::number(v));
    add(QStringLiteral("teacher %1 %2 %3 %4 %5 %6 %7")
            .arg(t.姓名, t.拼音码)
            .arg(t.性别)
            .arg(t.锁定)
            .arg(t.所属组, t.特殊情况, occ.join(u',')));
  }
  return out;
}

// Each sheet of the saved workbook with the cells it holds.
std::vector<std::pair<QString, qint64>> SheetCells(const QString& saved) {
  // Loads the whole file to count the cells per sheet, which gives the tests their limits. When
  // the file cannot be loaded the list is empty, all sums stay 0, and the strict comparisons the
  // callers make before measuring fail as well.
  std::vector<std::pair<QString, qint64>> sheets;
  const auto book = platform::LoadWorkbook(saved);
  EXPECT_TRUE(book);
  if (book)
    for (int i = 1; i <= book->Count(); ++i)
      sheets.emplace_back(book->Sheet(i)->Name(), qint64(book->Sheet(i)->CellMap().size()));
  return sheets;
}

// The sizes are compared first, then the lines both lists have, so a missing line cannot lead to
// an index past the end. One line lost in the middle makes those after it differ too; the first
// reported line is the one to look at.
void ExpectSameLines(const QStringList& got, const QStringList& want) {
  EXPECT_EQ(got.size(), want.size());
  for (qsizetype i = 0; i < qMin(got.size(), want.size()); ++i)
    EXPECT_EQ(got[i].toStdString(), want[i].toStdString()) << "line " << i;
}

class WorkbookTimetableTest : public FilesTest {
 protected:
  // Writes the workbook of the model to `name` in the temporary folder.
  QString SaveBook(Workbook& book, const QString& name) {
    // The folder belongs to the fixture, so a second save under the same name within a test
    // replaces the first file.
    const QString path = Path(name);
    EXPECT_TRUE(book.SaveAs(path));
    return path;
  }
  // Opens `saved` into a fresh school: it carries `expected`, at most
  // `cells` sheet cells were held at once, and none are held after.
  void ExpectOpensHoldingAtMost(const QString& saved, const QStringList& expected, qint64 cells) {
    // The school is copied before the reset and put back at the end, so the caller can go on with
    // the school it built.
    const School written = M;
    // A shape unlike the expected one, 7 days, 6 periods and 1 week, so that a shape that was
    // never read cannot pass for a read one.
    ResetSchool(7, 6, 1);
    // Cells that other objects already hold are taken off the peak below; only what the open
    // itself adds is measured.
    const qint64 before = platform::ReadCellsHeld();
    // The peak has to be reset after earlier loads such as the one in SheetCells and right before
    // the open, otherwise their larger count would be measured instead.
    platform::ResetPeakReadCellsHeld();
    ASSERT_TRUE(OpenSystem(saved));
    ExpectSameLines(Carried(), expected);
    EXPECT_LE(platform::PeakReadCellsHeld() - before, cells);
    EXPECT_EQ(platform::ReadCellsHeld(), before);
    M = written;
  }
  // GoogleTest makes a new fixture for each test, so every test starts with an empty view that is
  // registered before its body runs.
  RecordingView view;
};

// Saves and opens the same school under three names that all have to take the workbook path: the
// usual extension, .XLS in capitals, and no extension at all. Each round saves, wipes the model,
// opens and compares the lines of Carried().
TEST_F(WorkbookTimetableTest, RoundTripGivesTheSameSchool) {
  BuildWorkbookSchool();
  // A lesson in every week shape: a double in week 0 only, a room in both.
  M.Classes[1].课表[12].教室 = QStringLiteral("实验室");
  // Cells 12 and 13 are the two weeks of slot 6, that is 6 * 2 + 0 and 6 * 2 + 1, so the room is
  // the same in both weeks.
  M.Classes[1].课表[13].教室 = QStringLiteral("实验室");
  M.Teachers[1].姓名 = QStringLiteral("123");  // a name of digits stays a text
  // A subject names its teacher by text, so the new name has to be given here as well as in the
  // teacher list.
  M.Classes[0].科目[2].教师 = QStringLiteral("123");
  // Taken only after the edits above, as they are part of what must come back.
  const QStringList expected = Carried();
  ASSERT_EQ(M.上课天数, 5);
  ASSERT_EQ(M.周数, 2);

  for (const char* name : {"old.lkb", "old.XLS", "noext"}) {
    SCOPED_TRACE(name);
    const QString path = Path(QString::fromUtf8(name));
    M.CurrentFile = path;
    ASSERT_TRUE(SaveSystem(path));
    EXPECT_TRUE(ui->Messages().isEmpty());

    const School written = M;
    ResetSchool(7, 6, 1);
    // Four blank teachers, one more than the school has, so a read that adds to the old list or
    // overwrites only its first entries gives the wrong number of teacher lines.
    M.Teachers = {TeacherRecord{}, TeacherRecord{}, TeacherRecord{}, TeacherRecord{}};
    // Emptied so that the check further down proves the open set the path, and not the save before
    // it.
    M.CurrentFile.clear();
    view.progress.clear();
    ASSERT_TRUE(OpenSystem(path));
    EXPECT_TRUE(ui->Messages().isEmpty());
    ExpectSameLines(Carried(), expected);
    EXPECT_EQ(M.CurrentFile, path);
    // The file name must have reached the user settings by now, whether at the save or at the
    // open.
    EXPECT_TRUE(UserSet().contains(QFileInfo(path).fileName().toUtf8()));
    EXPECT_TRUE(view.progress.contains(QStringLiteral("打开完毕！")));
    // Not carried: combined courses, their marks, the snapshots are as read.
    EXPECT_EQ(M.SpecialCourses.size(), 1);
    EXPECT_TRUE(M.SpecialCourses[0].课程.isEmpty());
    EXPECT_EQ(M.ClassSnapshot.size(), M.Classes.size());
    for (const TeacherRecord& t : M.Teachers) EXPECT_EQ(t.大课, QList<qint16>(40, 0));
    // The next name starts from the school as built. Without this it would save the school just
    // read, and a loss in the first round would no longer show.
    M = written;
  }
}

// A large school runs its sheets past row 32767: the teacher sheet and the
// grid sheets are read to their ends, so the school comes back whole.
// The read lets go of each sheet once it has been read, the grids one after
// another, and the school is the same.
TEST_F(WorkbookTimetableTest, TheReadLetsGoOfEachSheetItRead) {
  BuildWorkbookSchool();
  M.Classes[1].课表[12].教室 = QStringLiteral("实验室");
  // The room is set in week 0 and 连堂 in week 1 of the same slot, so the two weeks are edited apart
  // in a sheet cell that joins both values.
  M.Classes[1].课表[13].连堂 = 2;
  const QStringList expected = Carried();
  const auto book = TimetableWorkbook();
  const int sheets = book->Count();  // the six and the blank ones a new book has
  ResetSchool(7, 6, 1);
  // The read takes sheets out of the book it is given, so a book can be read once only; a test
  // that needs a second read makes a new book.
  ASSERT_EQ(ReadTimetableWorkbook(*book), WorkbookReadResult::Read);
  ExpectSameLines(Carried(), expected);
  // A new book has nine sheets here, the six of the timetable and three blank ones, so three
  // remain.
  EXPECT_EQ(book->Count(), sheets - 6);
  for (const char* name :
       {"系统设置", "教师表", "教室课程表", "预设课程表", "教师课程表", "真实课程表"})
    EXPECT_EQ(book->Sheet(QString::fromUtf8(name)), nullptr) << name;
}

// Opening the file holds one sheet's cells at a time: never more than the
// largest sheet has, and none once the school stands.
TEST_F(WorkbookTimetableTest, OpeningHoldsTheCellsOfOneSheetAtATime) {
  BuildWorkbookSchool();
  const QStringList expected = Carried();
  const QString saved = Path(QStringLiteral("school.lkb"));
  M.CurrentFile = saved;
  ASSERT_TRUE(SaveSystem(saved));
  qint64 largest = 0, all = 0;
  for (const auto& [name, cells] : SheetCells(saved)) {
    largest = std::max(largest, cells);
    all += cells;
  }
  // Without this the limit would prove nothing: if one sheet held all the cells, an open that
  // keeps the whole file in memory would stay within it too.
  ASSERT_LT(largest, all);
  ExpectOpensHoldingAtMost(saved, expected, largest);
}

// 2,600 classes with 13 rows each end at row 33,800, past 32,767, the largest value of a 16-bit
// row number. The school goes through the book in memory, without a file.
TEST_F(WorkbookTimetableTest, SheetsPastRow32767ReadBackWhole) {
  // 2,600 classes of a day of 12 periods, 12 subjects each: 13 grid rows
  // and 13 rows of the teacher sheet a class.
  ResetSchool(1, 12, 1);
  // The last argument runs through 0 to 4 and moves on by one with each class, so the rows of
  // neighbouring classes differ and a read that is off by one class shows.
  for (int k = 0; k < 2600; ++k) {
    const qint16 ban = AddTinyClass(QStringLiteral("初一级"), QStringLiteral("%1班").arg(k + 1));
    for (int i = 0; i < 12; ++i)
      AddTinySubject(ban, QStringLiteral("科目%1").arg(i + 1), QString(), (k + i) % 5);
  }
  // The last class's last cell, far down the grid sheets.
  M.Classes.last().课表[11].课程 = QStringLiteral("科目3");
  // The last block starts at row 2599 * 13 + 1 = 33,788 with the day names, so period 11 stands in
  // row 33,800, the very last one.
  M.Classes.last().课表[11].教室 = QStringLiteral("实验室");
  const auto book = TimetableWorkbook();
  // Checks the premise first: if the layout ever needs fewer rows, the test stops here and does
  // not pass without having tested anything.
  for (const char* sheet : {"教师表", "真实课程表", "教室课程表"})
    ASSERT_GT(book->Sheet(QString::fromUtf8(sheet))->UsedArea().row2, 32767) << sheet;
  const School written = M;
  ResetSchool(7, 6, 1);
  ASSERT_EQ(ReadTimetableWorkbook(*book), WorkbookReadResult::Read);
  ASSERT_EQ(M.Classes.size(), written.Classes.size());
  // The first and the last class are enough: the last lies wholly past the limit, and the first
  // would be damaged if far rows wrapped round onto near ones.
  for (const qsizetype k : {qsizetype(0), written.Classes.size() - 1}) {
    SCOPED_TRACE(k);
    const ClassRecord& got = M.Classes[k];
    const ClassRecord& want = written.Classes[k];
    EXPECT_EQ(got.Key(), want.Key());
    ASSERT_EQ(got.科目.size(), want.科目.size());
    for (qsizetype i = 0; i < got.科目.size(); ++i) {
      EXPECT_EQ(got.科目[i].名称, want.科目[i].名称);
      EXPECT_EQ(got.科目[i].教师, want.科目[i].教师);
      EXPECT_EQ(got.科目[i].TypeSettings[0].课时, want.科目[i].TypeSettings[0].课时);
    }
    for (qsizetype i = 0; i < got.课表.size(); ++i) {
      EXPECT_EQ(got.课表[i].课程, want.课表[i].课程) << i;
      EXPECT_EQ(got.课表[i].教室, want.课表[i].教室) << i;
    }
  }
  EXPECT_EQ(M.Teachers.size(), written.Teachers.size());
}

// Opening the file holds no grid sheet: each is read row by row as it is
// read, so the cells held at once are those of the other sheets.
TEST_F(WorkbookTimetableTest, OpeningHoldsNoGridSheet) {
  // Grid sheets larger than the others: 30 classes of a week of 7 x 12.
  ResetSchool(7, 12, 1);
  // A class has 7 * 12 = 84 slots, so its grids far outgrow its one subject row and one class row
  // in the other sheets.
  for (int k = 0; k < 30; ++k)
    AddTinySubject(AddTinyClass(QStringLiteral("初一级"), QStringLiteral("%1班").arg(k + 1)),
                   QStringLiteral("语文"), QString(), 5);
  // Short names without the full stop would gain one on reading.
  for (ClassRecord& c : M.Classes) c.年级名简 = QStringLiteral("初一．");
  for (GradeRecord& g : M.Grades) g.简称 = QStringLiteral("初一．");
  // Every teacher gets an occupancy with all cells free and of full length, as the read gives for
  // a school without placed lessons; otherwise the teacher lines would differ.
  for (TeacherRecord& t : M.Teachers) t.课表 = QList<qint16>(M.LastCell + 1, -1);
  const QString saved = Path(QStringLiteral("school.lkb"));
  M.CurrentFile = saved;
  ASSERT_TRUE(SaveSystem(saved));
  qint64 grid = 0, others = 0;
  for (const auto& [name, cells] : SheetCells(saved)) {
    // The reference picks which maximum the next line raises. The four grid sheets end in 课程表;
    // 教师表, 系统设置 and the blank sheets do not.
    qint64& most = name.endsWith(QStringLiteral("课程表")) ? grid : others;
    most = std::max(most, cells);
  }
  // The margin makes the limit sharp: the largest grid sheet has more than twice the cells of any
  // other sheet, so holding it even once would break the limit.
  ASSERT_GT(grid, 2 * others);
  ExpectOpensHoldingAtMost(saved, Carried(), others);
}

namespace {

// A sheet as written into its part: rows of cells, each row as one element
// in this order, and the sections that come before and after the cells.
struct SheetXml {
  // Vectors and not a map, because the edits need what a map cannot hold: rows or cells out of
  // order, and the same row or cell given twice.
  struct Row {
    int row;
    std::vector<std::pair<int, CellValue>> cells;
  };
  std::vector<Row> rows;
  // Raw XML that goes into the part unescaped, directly before and after sheetData.
  QByteArray before, after;
};

// Starts a new row whenever the row number changes, so it relies on CellMap giving the cells of a
// row one after another. Rows without cells get no entry, so an index into rows equals the row
// number less one only as long as no row above is blank.
SheetXml sheetXml(const Worksheet& ws) {
  SheetXml s;
  for (const auto& [k, cell] : ws.CellMap()) {
    const int r = Worksheet::RowOfKey(k);
    if (s.rows.empty() || s.rows.back().row != r) s.rows.push_back({r, {}});
    s.rows.back().cells.push_back({Worksheet::ColumnOfKey(k), cell.value});
  }
  return s;
}

// An XML reader turns a carriage return with a line feed into a bare line feed, which would
// destroy the break between two weeks. The return is therefore written as _x000D_: "数学\r\n语文"
// becomes "数学_x000D_", a line feed and "语文".
QByteArray escaped(const QString& t) {
  return t.toHtmlEscaped().replace(QStringLiteral("\r"), QStringLiteral("_x000D_")).toUtf8();
}

// The part; texts inline, or shared through `table` when given.
QByteArray partOf(const SheetXml& s, QStringList* table) {
  // Writes rows and cells strictly in the order of the vectors, repeats included, since that order
  // is what the cases vary. With a table, the call also appends the new texts to it.
  QByteArray x = "<worksheet>" + s.before + "<sheetData>";
  for (const SheetXml::Row& row : s.rows) {
    x += "<row r=\"" + QByteArray::number(row.row) + "\">";
    for (const auto& [c, v] : row.cells) {
      x += "<c r=\"" + platform::CellAddress(row.row, c).toUtf8() + "\"";
      switch (v.Type()) {
        case CellType::Text:
          if (table) {
            // A text seen before is reused, whichever sheet it came from. The index is its place
            // in the table, so the table may only grow while the parts are being written.
            qsizetype i = table->indexOf(v.TextValue());
            if (i < 0) {
              i = table->size();
              table->append(v.TextValue());
            }
            x += " t=\"s\"><v>" + QByteArray::number(i) + "</v></c>";
          } else {
            x += " t=\"inlineStr\"><is><t>" + escaped(v.TextValue()) + "</t></is></c>";
          }
          break;
        case CellType::Logical:
          // The QByteArray in front makes the plus signs join texts; two plain character pointers
          // cannot be added.
          x += QByteArray(" t=\"b\"><v>") + (v.LogicalValue() ? "1" : "0") + "</v></c>";
          break;
        case CellType::Error:
          x += " t=\"e\"><v>" + escaped(v.TextValue()) + "</v></c>";
          break;
        case CellType::Integer:
        case CellType::Number:
          // Seventeen significant digits are enough for any double to read back as the same value.
          x += "><v>" + QByteArray::number(v.ToNumber(), 'g', 17) + "</v></c>";
          break;
        case CellType::Empty:
          // The cell is there but has no value. That differs from an empty text, which goes
          // through the Text case above and is written as a string of length zero.
          x += "/>";
          break;
      }
    }
    x += "</row>";
  }
  return x + "</sheetData>" + s.after + "</worksheet>";
}

// The package of the workbook's sheets, each edited by `edit` (by name).
QByteArray packageOf(const Workbook& book,
                     const std::function<void(const QString&, SheetXml&)>& edit, bool shared) {
  // Builds a small xlsx package by hand, so that the tests can write sheets which the program's
  // own writer would not produce. Each sheet is turned into rows, handed to the edit with its
  // name, and only then written as a part.
  QByteArray wb = "<workbook><sheets>", rels = "<Relationships>";
  std::vector<std::pair<QByteArray, QByteArray>> parts;
  QStringList table;
  for (int i = 1; i <= book.Count(); ++i) {
    const Worksheet& ws = *book.Sheet(i);
    SheetXml s = sheetXml(ws);
    edit(ws.Name(), s);
    const QByteArray n = QByteArray::number(i);
    wb +=
        "<sheet name=\"" + escaped(ws.Name()) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    // The id must be the same rId number as in the workbook's sheet list, as that is how a sheet's
    // name is tied to its part.
    rels += "<Relationship Id=\"rId" + n +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "worksheet\" Target=\"worksheets/sheet" +
            n + ".xml\"/>";
    parts.push_back({"xl/worksheets/sheet" + n + ".xml", partOf(s, shared ? &table : nullptr)});
  }
  parts.push_back({"xl/workbook.xml", wb + "</sheets></workbook>"});
  parts.push_back({"xl/_rels/workbook.xml.rels", rels + "</Relationships>"});
  QByteArray sst = "<sst>";
  // Written only after all the sheets, because partOf fills the table as it goes; the order here
  // gives the indexes already used in the cells.
  for (const QString& t : table) sst += "<si><t>" + escaped(t) + "</t></si>";
  parts.push_back({"xl/sharedStrings.xml", sst + "</sst>"});
  return ZippedParts(parts);
}

}  // namespace

// Grid sheets as other programs may write them read as the held sheets
// give them: read row by row from the file or held whole, the school is
// the same.
TEST_F(WorkbookTimetableTest, OddGridSheetsReadAsTheHeldSheets) {
  using Edit = std::function<void(SheetXml&)>;
  // Each case changes one grid sheet and states no expected school: what the whole load reads from
  // the same file is the measure for the row by row read.
  struct Case {
    const char* what;
    const char* sheet;  // the grid sheet edited
    Edit edit;
    bool shared = false;
  };
  // Replaces the value of a cell that exists, found by its row number and not by its index. It
  // adds nothing, so with a row or column that is absent the sheet stays as it was.
  const auto put = [](SheetXml& s, int row, int column, const CellValue& v) {
    for (SheetXml::Row& r : s.rows)
      if (r.row == row)
        for (auto& [c, value] : r.cells)
          if (c == column) value = v;
  };
  const Case cases[] = {
      {"as written", "真实课程表", [](SheetXml&) {}},
      {"shared texts", "真实课程表", [](SheetXml&) {}, true},
      {"rows out of order", "真实课程表",
       [](SheetXml& s) { std::reverse(s.rows.begin(), s.rows.end()); }},
      {"rows out of order, shared texts", "教师课程表",
       [](SheetXml& s) { std::swap(s.rows[1], s.rows[3]); }, true},
      {"cells out of order in a row", "预设课程表",
       [](SheetXml& s) { std::reverse(s.rows[2].cells.begin(), s.rows[2].cells.end()); }},
      {"a cell given twice, the later kept", "真实课程表",
       [](SheetXml& s) {
         // Row 3 comes a second time at the end of the part, with a new text in B3 and a D3
         // without a value, so both a replaced and a blanked cell are covered.
         s.rows.push_back({3, {{2, CellValue("体育")}, {4, CellValue()}}});
       }},
      {"a row given twice", "教室课程表",
       [](SheetXml& s) {
         // Row 8 lies in the second class's block, which starts at row 6: C8 is period 1 of the
         // second day and gets a room with 连堂 1, while E8 gets an empty text.
         s.rows.push_back({8, {{3, CellValue("礼堂,1")}, {5, CellValue("")}}});
       }},
      {"a merged area after the cells", "教室课程表",
       [](SheetXml& s) { s.after = "<mergeCells><mergeCell ref=\"B7:C8\"/></mergeCells>"; }},
      {"a merged area before the cells", "真实课程表",
       [](SheetXml& s) { s.before = "<mergeCells><mergeCell ref=\"B2:C3\"/></mergeCells>"; }},
      {"a merged area over the second class's key", "真实课程表",
       [](SheetXml& s) { s.after = "<mergeCells><mergeCell ref=\"A5:A6\"/></mergeCells>"; }},
      {"rows left out, an empty row, a cell of no value", "教师课程表",
       [&](SheetXml& s) {
         // The erase shifts the indexes, so index 3 in the next line is what was the fifth row
         // before. Clearing its cells still leaves a row element without content in the part.
         s.rows.erase(s.rows.begin() + 2);
         s.rows[3].cells.clear();
         put(s, 2, 3, CellValue());
       }},
      {"the first block's rows left out", "真实课程表",
       [](SheetXml& s) { s.rows.erase(s.rows.begin() + 1, s.rows.begin() + 5); }},
      {"errors, numbers and logical values in grid cells", "预设课程表",
       [&](SheetXml& s) {
         put(s, 2, 2, CellValue::Error("#N/A"));
         put(s, 2, 3, CellValue(qint64(12)));
         put(s, 3, 2, CellValue(true));
         put(s, 1, 3, CellValue::Error("#REF!"));
       }},
      {"day names: an error keeps the old one, a number is its text", "真实课程表",
       [&](SheetXml& s) {
         // Row 1 holds the day names of the first block from column B on, so these two edits hit
         // the first and the second day.
         put(s, 1, 2, CellValue::Error("#N/A"));
         put(s, 1, 3, CellValue(2.5));
       }},
      {"an unknown class's row is passed over", "真实课程表",
       [&](SheetXml& s) { put(s, 1, 1, CellValue("无此班")); }},
      {"an empty text in A ends the blocks", "真实课程表",
       [&](SheetXml& s) { put(s, 6, 1, CellValue("")); }},
      {"结束 ends the blocks", "真实课程表", [&](SheetXml& s) { put(s, 6, 1, CellValue("结束")); }},
      {"an error in A ends the blocks", "真实课程表",
       [&](SheetXml& s) { put(s, 6, 1, CellValue::Error("#N/A")); }},
      {"cells past the days and far below", "教师课程表",
       [](SheetXml& s) {
         // Column 9 lies past the five day columns B to F, and row 900000 far past the last block.
         // Neither may alter the school or make the two reads differ.
         s.rows[1].cells.push_back({9, CellValue("甲")});
         s.rows.push_back({900000, {{1, CellValue("乙")}, {3, CellValue("丙")}}});
       }},
      {"a grid sheet of no cells", "教室课程表", [](SheetXml& s) { s.rows.clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BuildWorkbookSchool();
    M.Classes[1].课表[12].教室 = QStringLiteral("实验室");
    M.Classes[1].课表[13].连堂 = 2;
    M.Classes[0].课表[5].教师 = QStringLiteral("张三");
    const auto book = TimetableWorkbook();
    // A block has one row of day names and four periods, so the second class starts at row 6. The
    // edits above use fixed row numbers, and this check guards them.
    ASSERT_EQ(book->Sheet(QString::fromUtf8(c.sheet))->ValueAt(6, 1),
              CellValue(M.Classes[1].Key()));
    const QString path =
        Write(QStringLiteral("odd.xlsx"), packageOf(
                                              *book,
                                              [&](const QString& name, SheetXml& s) {
                                                // The edit is called for every sheet of the book;
                                                // only the one named in the case is changed.
                                                if (name == QString::fromUtf8(c.sheet)) c.edit(s);
                                              },
                                              c.shared));
    const School written = M;
    QStringList held;
    {
      // Values that a read passes over keep what the model had before, such as a day name whose
      // cell is an error. Both reads must therefore start from the same model.
      ResetSchool(7, 6, 1);
      QString err;
      const auto whole = platform::LoadWorkbook(path, &err);
      ASSERT_TRUE(whole) << err.toStdString();
      ASSERT_EQ(ReadTimetableWorkbook(*whole), WorkbookReadResult::Read);
      held = Carried();
    }
    // Back to the written school before the second reset, so that fields the reset leaves alone
    // are also the same for both reads.
    M = written;
    ResetSchool(7, 6, 1);
    QString err;
    const auto sheets = platform::OpenWorkbookSheets(path, &err);
    ASSERT_TRUE(sheets) << err.toStdString();
    // The same reader on a source that gives the sheets from the file, where a fault may turn up
    // in the middle of the read; hence the error text as an argument.
    ASSERT_EQ(ReadTimetableWorkbook(*sheets, nullptr, &err), WorkbookReadResult::Read)
        << err.toStdString();
    ExpectSameLines(Carried(), held);
    M = written;
  }
}

// A window left open on a teacher or class before the workbook was read
// takes none of the records read for it.
// The program's workbook re-saved as .xls by a spreadsheet program (texts
// shared, flags as logical values) opens as the same school, and the user
// hears once that its formatting was not read.
TEST_F(WorkbookTimetableTest, ReSavedAsXlsItOpensAsTheSameSchool) {
  BuildWorkbookSchool();
  // The flags are set to -1 in several tables, so that true values as well as false ones go
  // through the .xls file.
  M.Classes[0].默认预设课表 = -1;
  M.Classes[1].锁定 = -1;
  M.Teachers[0].锁定 = -1;
  M.课表简化 = -1;
  M.Periods[0].连堂 = -1;
  const QStringList expected = Carried();
  const QString saved = Path(QStringLiteral("school.lkb"));
  M.CurrentFile = saved;
  ASSERT_TRUE(SaveSystem(saved));
  const auto book = platform::LoadWorkbook(saved);
  ASSERT_TRUE(book);
  int logical = 0;
  for (int i = 1; i <= book->Count(); ++i)
    for (const auto& kv : book->Sheet(i)->CellMap())
      logical += kv.second.value.Type() == CellType::Logical;
  // Makes sure that the book has logical cells at all; without them the test would not show that
  // such cells survive the other format.
  EXPECT_GT(logical, 0);
  const QString xls = Path(QStringLiteral("school.xls"));
  {
    // The inner block closes the file, and so writes it out, before OpenSystem reads it.
    QFile f(xls);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xlsfile::FromWorkbook(*book));
  }
  const School written = M;
  ResetSchool(7, 6, 1);
  // Forgets the calls made during the save, so the count of one message below is that of the open
  // alone.
  ui->calls.clear();
  ui->answers = {MsgAnswer::Ok};
  ASSERT_TRUE(OpenSystem(xls));
  ExpectSameLines(Carried(), expected);
  ASSERT_EQ(ui->Messages().size(), 1);
  EXPECT_TRUE(ui->Messages()[0].contains(QStringLiteral("没有读出它的格式")))
      << ui->Messages()[0].toStdString();
  EXPECT_TRUE(ui->Messages()[0].contains(QStringLiteral("另存为 Excel 工作簿（.xlsx）")));
  M = written;
}

// Both handles are taken on index 0 of the school in memory, and then the same school is opened
// from its file. Records with equal names stand at the same places again, yet Find must give -1: a
// handle belongs to the record it was made for and not to a name or a position.
TEST_F(WorkbookTimetableTest, NoRecordReadIsTakenForOneShownBefore) {
  BuildWorkbookSchool();
  const QString path = Path(QStringLiteral("a.lkb"));
  M.CurrentFile = path;
  ASSERT_TRUE(SaveSystem(path));
  ShownRecord teacher(RecordKind::Teacher, 0), cls(RecordKind::Class, 0);
  ASSERT_FALSE(teacher.IsNone());
  ASSERT_FALSE(cls.IsNone());
  ASSERT_TRUE(OpenSystem(path));
  EXPECT_EQ(teacher.Find(), -1);
  EXPECT_EQ(cls.Find(), -1);
}

// Pins the file format cell by cell, type included: a flag must be a logical value and a count a
// number. A change that breaks this test also changes how files already saved are read.
TEST_F(WorkbookTimetableTest, SheetsAndTheirTypedCells) {
  BuildWorkbookSchool();
  M.课表简化 = -1;
  const auto book = TimetableWorkbook();
  // The six timetable sheets stand before the blank ones of a new book, and their order is part of
  // the check.
  EXPECT_EQ(book->SheetNames(), QStringList({"真实课程表", "教师课程表", "预设课程表", "教室课程表",
                                             "教师表", "系统设置", "Sheet1", "Sheet2", "Sheet3"}));
  const Worksheet* s = book->Sheet(QStringLiteral("系统设置"));
  EXPECT_EQ(s->ValueAt(1, 1), CellValue(kWorkbookMarker));
  EXPECT_EQ(s->ValueAt(2, 1), CellValue("V2.0"));
  EXPECT_EQ(s->ValueAt(9, 2), CellValue(true));
  EXPECT_EQ(s->ValueAt(10, 2), CellValue(4));
  EXPECT_EQ(s->ValueAt(12, 2), CellValue(5));
  EXPECT_TRUE(s->ValueAt(13, 2).IsEmpty());
  EXPECT_EQ(s->ValueAt(15, 2), CellValue("6|4|0|0|0|0|0|0"));
  EXPECT_EQ(s->ValueAt(16, 3), CellValue("1|1|0"));
  EXPECT_EQ(s->ValueAt(18, 2), CellValue(false));  // 连堂 of period 0
  const Worksheet* t = book->Sheet(QStringLiteral("教师表"));
  EXPECT_EQ(t->ValueAt(3, 7), CellValue(false));
  EXPECT_EQ(t->ValueAt(4, 6), CellValue(true));  // 默认预设课表 of class 1
  EXPECT_EQ(t->ValueAt(8, 3), CellValue(2));     // 性别
  EXPECT_EQ(t->ValueAt(8, 4), CellValue(true));  // 锁定
  // Course rows: D and E one entry per lesson type, as texts.
  EXPECT_EQ(t->ValueAt(12, 1), CellValue("初一级1班"));
  // One entry per lesson type, joined by a comma: 12 lessons of the first type and none of the
  // second. It is a text even where a single number would do.
  EXPECT_EQ(t->ValueAt(12, 4), CellValue("12,0"));
  EXPECT_EQ(t->ValueAt(13, 5), CellValue("2,0"));
  // Grid: two weeks that differ give two lines; equal weeks one value.
  const Worksheet* g = book->Sheet(QStringLiteral("真实课程表"));
  EXPECT_EQ(g->ValueAt(1, 1), CellValue("初一级1班"));
  EXPECT_EQ(g->ValueAt(1, 2), CellValue("星期一"));
  EXPECT_EQ(g->ValueAt(1, 6), CellValue("星期五"));
  EXPECT_TRUE(g->ValueAt(1, 7).IsEmpty());         // the school has five day names
  // Slot 1 is period 0 on day 1, so row 1 + 1 + 0 and column 2 + 1. Both weeks hold the same
  // lesson, hence one line.
  EXPECT_EQ(g->ValueAt(2, 3), CellValue("语文"));  // slot 1
  EXPECT_EQ(g->ValueAt(6, 1), CellValue("初一级2班"));
  EXPECT_EQ(g->ValueAt(8, 2), CellValue("数学\r\n语文"));  // slot 5 = period 1, day 0
  const Worksheet* rooms = book->Sheet(QStringLiteral("教室课程表"));
  // A room cell is the room, a comma and 连堂, so a lesson without a room still gives ",0" and the
  // cell is not empty.
  EXPECT_EQ(rooms->ValueAt(2, 2), CellValue(",0"));
  EXPECT_TRUE(rooms->ValueAt(2, 7).IsEmpty());  // days after the last school day
}

// The first line of fields gives the sizes of a school, the other two the rows where its sections
// must begin: groupHeader to endRow on 系统设置, teacherTitle and courseTitle on 教师表, secondBlock on a
// grid sheet.
struct Shape {
  int periods, groups, grades, rooms, classes, teachers;
  int groupHeader, gradeHeader, roomHeader, presetRow, endRow;
  int teacherTitle, courseTitle, secondBlock;
};

// Each section pushes down those below it. With 8 periods, 3 groups, 3 grades and 2 rooms the
// headers stand at 17 + 8 + 1 = 26, 26 + 3 + 1 = 30 and 30 + 3 + 1 = 34, the presets at 34 + 2 + 1
// = 37 and the end at 38. On 教师表, 2 classes put the teacher title at 3 + 2 = 5, and 3 teachers put
// the course title at 5 + 2 + 3 = 10.
TEST_F(WorkbookTimetableTest, RowArithmetic) {
  const Shape shapes[] = {
      {8, 3, 3, 2, 2, 3, 26, 30, 34, 37, 38, 5, 10, 10},
      {6, 1, 1, 1, 2, 1, 24, 26, 28, 30, 31, 5, 8, 8},
      {1, 1, 1, 1, 1, 1, 19, 21, 23, 25, 26, 4, 7, 3},
  };
  for (const Shape& sh : shapes) {
    SCOPED_TRACE(sh.periods);
    ResetSchool(5, sh.periods, 1);
    for (int c = 0; c < sh.classes; ++c)
      AddTinyClass(QStringLiteral("初一级"), QString::number(c + 1) + QStringLiteral("班"));
    // Blank records are enough, as the rows depend on the counts alone. The resizing comes after
    // the classes are added, so the counts are those of the shape whatever adding a class put into
    // the lists.
    M.Periods.resize(sh.periods);
    M.Groups.resize(sh.groups);
    M.Grades.resize(sh.grades);
    M.Rooms.resize(sh.rooms);
    M.Teachers.resize(sh.teachers);
    const auto book = TimetableWorkbook();
    const Worksheet* s = book->Sheet(QStringLiteral("系统设置"));
    EXPECT_EQ(s->ValueAt(17, 1), CellValue("课时名称"));
    EXPECT_EQ(s->ValueAt(sh.groupHeader, 1), CellValue("教师组名"));
    EXPECT_EQ(s->ValueAt(sh.gradeHeader, 1), CellValue("年级名"));
    EXPECT_EQ(s->ValueAt(sh.roomHeader, 1), CellValue("教室名"));
    EXPECT_EQ(s->ValueAt(sh.presetRow, 1), CellValue("默认预设课表"));
    EXPECT_EQ(s->ValueAt(sh.endRow, 1), CellValue("结束"));
    EXPECT_EQ(s->UsedArea().row2, sh.endRow);
    const Worksheet* t = book->Sheet(QStringLiteral("教师表"));
    EXPECT_EQ(t->ValueAt(sh.teacherTitle, 1), CellValue("全体教师"));
    EXPECT_EQ(t->ValueAt(sh.teacherTitle + 1, 1), CellValue("教师名"));
    EXPECT_EQ(t->ValueAt(sh.courseTitle, 1), CellValue("课时总表"));
    EXPECT_EQ(t->ValueAt(sh.courseTitle + 1, 1), CellValue("班级"));
    // One subject row per class (each class holds one blank subject).
    EXPECT_EQ(t->ValueAt(sh.courseTitle + 2 + sh.classes, 1), CellValue("结束"));
    const Worksheet* g = book->Sheet(QStringLiteral("教师课程表"));
    // A second block exists only with a second class; it starts after the day row and the periods
    // of the first, at periods + 2.
    if (sh.classes > 1) {
      EXPECT_EQ(g->ValueAt(sh.secondBlock, 1), CellValue("初一级2班"));
      EXPECT_EQ(g->UsedArea().row2, sh.secondBlock + sh.periods);
    }
  }
}

// The same function writes and reads a cell. It takes the class, the day, the period, the kind of
// value, the text and the mode; the kinds tested are 1 for 课程, 2 for 教师, 3 for 预设, 4 for 教室 and 5
// for 连堂.
TEST_F(WorkbookTimetableTest, GridCellCodec) {
  ResetSchool(5, 2, 2);
  const qint16 ban = AddTinyClass(QStringLiteral("初一级"), QStringLiteral("1班"));
  QList<CellRecord>& k = M.Classes[ban].课表;
  const QString w = QStringLiteral("write"), r = QStringLiteral("read");
  // Slot (period 1, day 2) = cells 14 and 15.
  k[14].教师 = k[15].教师 = QStringLiteral("张三");
  // Both weeks hold the same name, so one line is written and not two.
  EXPECT_EQ(GridCellText(ban, 2, 1, 2, QString(), w), QStringLiteral("张三"));
  k[14].教室 = k[15].教室 = QStringLiteral("实验室");
  k[14].连堂 = 1;
  // Put together the way a room cell is: the room is equal in both weeks and stands once, while 连堂
  // is 1 and 0 and takes two lines.
  EXPECT_EQ(GridCellText(ban, 2, 1, 4, QString(), w) + u',' + GridCellText(ban, 2, 1, 5, {}, w),
            QStringLiteral("实验室,1\r\n0"));

  // The last two fields are the values expected in week 0 and week 1 after reading the text; "old"
  // means that the cell was left alone.
  struct Decode {
    const char* text;
    qint16 kind;
    const char* week0;
    const char* week1;
  };
  // One line counts for every week, and lines beyond the number of weeks are dropped. An empty
  // text clears a lesson, but leaves a 连堂 as it is, like anything that is no number. Only a
  // carriage return with a line feed parts the weeks, so "a\nb" stays one value.
  const Decode cases[] = {
      {"语文", 1, "语文", "语文"},
      {"语文\r\n数学\r\n英语", 1, "语文", "数学"},
      {"", 1, "", ""},
      {"1", 5, "1", "1"},
      {"2\r\nx", 5, "2", "old"},
      {"", 5, "old", "old"},
      {"x", 5, "old", "old"},
      {"自动", 3, "自动", "自动"},
      {"a\nb", 2, "a\nb", "a\nb"},
  };
  for (const Decode& c : cases) {
    SCOPED_TRACE(c.text);
    k[14] = k[15] = CellRecord{};
    k[14].课程 = k[15].课程 = QStringLiteral("old");
    // A 7 occurs in none of the texts, so finding it afterwards means that the read did not touch
    // 连堂; the lambda below reports it as "old".
    k[14].连堂 = k[15].连堂 = 7;
    GridCellText(ban, 2, 1, c.kind, QString::fromUtf8(c.text), r);
    auto field = [&](const CellRecord& cell) {
      if (c.kind == 5) return cell.连堂 == 7 ? QStringLiteral("old") : QString::number(cell.连堂);
      return c.kind == 1 ? cell.课程 : c.kind == 2 ? cell.教师 : cell.预设;
    };
    EXPECT_EQ(field(k[14]), QString::fromUtf8(c.week0));
    EXPECT_EQ(field(k[15]), QString::fromUtf8(c.week1));
  }
  // Two lines into three weeks: week 2 keeps its value.
  ResetSchool(5, 2, 3);
  AddTinyClass(QStringLiteral("初一级"), QStringLiteral("1班"));
  // With three weeks the first slot takes cells 0 to 2, so cell 2 is its third week.
  M.Classes[0].课表[2].课程 = QStringLiteral("old");
  GridCellText(0, 0, 0, 1, QStringLiteral("语文\r\n数学"), r);
  EXPECT_EQ(M.Classes[0].课表[0].课程, QStringLiteral("语文"));
  EXPECT_EQ(M.Classes[0].课表[1].课程, QStringLiteral("数学"));
  EXPECT_EQ(M.Classes[0].课表[2].课程, QStringLiteral("old"));
  // A class or slot beyond the model gives nothing and changes nothing.
  EXPECT_EQ(GridCellText(5, 0, 0, 1, QString(), w), QString());
  // Period 9 does not exist in a school of two periods.
  EXPECT_EQ(GridCellText(0, 0, 9, 1, QStringLiteral("x"), r), QString());
}

// Edits of a written workbook, read back into the model.
TEST_F(WorkbookTimetableTest, ReadingRules) {
  // Each case edits one book and then looks at the model the read left. Fixed row numbers go with
  // the two-week school: classes in rows 3 and 4, teachers from row 7, subjects of the first class
  // in rows 12 to 14 and of the second in 15 to 17.
  struct Case {
    const char* name;
    std::function<void(Workbook&)> edit;
    std::function<void()> check;
  };
  auto sheet = [](Workbook& b, const char* n) { return b.Sheet(QString::fromUtf8(n)); };
  const Case cases[] = {
      {"course D and E cut, padded, rounded",
       [&](Workbook& b) {
         // The school has two lesson types, so "5,1,2,7" gives 5 and 1 and the rest is dropped. In
         // "5,x" the bad entry counts as 0, the number 2.5 becomes 2, and an empty cell gives 0.
         Worksheet* t = sheet(b, "教师表");
         t->PutValue(12, 4, CellValue("5,1,2,7"));
         t->PutValue(13, 4, CellValue("5,x"));
         t->PutValue(14, 4, CellValue(2.5));
         t->PutValue(14, 5, CellValue());
       },
       [] {
         const auto& s = M.Classes[0].科目;
         EXPECT_EQ(s[0].TypeSettings[0].课时, 5);
         EXPECT_EQ(s[0].TypeSettings[1].课时, 1);
         EXPECT_EQ(s[1].TypeSettings[0].课时, 5);
         EXPECT_EQ(s[1].TypeSettings[1].课时, 0);
         EXPECT_EQ(s[2].TypeSettings[0].课时, 2);
         EXPECT_EQ(s[2].TypeSettings[0].连堂, 0);
       }},
      {"a course row of no class is ignored, an empty A ends the section",
       [&](Workbook& b) {
         // Row 13 is the second subject of the first class, and its new key fits no class, so the
         // third subject moves up to index 1. The empty A15 ends the section before any subject of
         // the second class, which is left with a single blank one.
         Worksheet* t = sheet(b, "教师表");
         t->PutValue(13, 1, CellValue("初二级9班"));
         t->PutValue(15, 1, CellValue());
       },
       [] {
         EXPECT_EQ(M.Classes[0].科目.size(), 2);
         EXPECT_EQ(M.Classes[0].科目[1].名称, QStringLiteral("体育"));
         EXPECT_EQ(M.Classes[1].科目.size(), 1);
         EXPECT_TRUE(M.Classes[1].科目[0].名称.isEmpty());
       }},
      {"an error value in A ends the class table; the next row is the teacher header",
       [&](Workbook& b) { sheet(b, "教师表")->PutValue(4, 1, CellValue::Error("#N/A")); },
       [] {
         ASSERT_EQ(M.Classes.size(), 1);
         EXPECT_EQ(M.Classes[0].Key(), QStringLiteral("初一级1班"));
         EXPECT_EQ(M.Classes[0].科目.size(), 3);
         // Four teachers and not three: the error in row 4 ends the classes, row 5 is taken for
         // the header, and so the header text in row 6 is read as teacher 0 and 张三 in row 7 as
         // teacher 1.
         ASSERT_EQ(M.Teachers.size(), 4);
         EXPECT_EQ(M.Teachers[1].姓名, QStringLiteral("张三"));
       }},
      {"an error value in A ends the teacher table; the course table follows",
       [&](Workbook& b) { sheet(b, "教师表")->PutValue(8, 1, CellValue::Error("#REF!")); },
       [] {
         // Row 8 is the second teacher, so only the one in row 7 is read. The course rows from 12
         // on still reach both classes.
         ASSERT_EQ(M.Teachers.size(), 1);
         EXPECT_EQ(M.Teachers[0].姓名, QStringLiteral("张三"));
         EXPECT_EQ(M.Classes.size(), 2);
         EXPECT_EQ(M.Classes[1].科目.size(), 3);
         EXPECT_EQ(M.Classes[0].课表[2].课程, QStringLiteral("语文"));
       }},
      {"short names get a full stop; flags from numbers; 性别 text ignored",
       [&](Workbook& b) {
         Worksheet* t = sheet(b, "教师表");
         t->PutValue(3, 3, CellValue("初一"));
         t->PutValue(4, 3, CellValue());
         // Any number other than 0 sets the flag, and the model keeps a set flag as -1.
         t->PutValue(3, 6, CellValue(3));
         t->PutValue(8, 3, CellValue("女"));
         Worksheet* s = sheet(b, "系统设置");
         s->PutValue(rowOf(s, "年级名") + 1, 2, CellValue("初一"));
       },
       [] {
         EXPECT_EQ(M.Classes[0].年级名简, QStringLiteral("初一．"));
         EXPECT_EQ(M.Classes[1].年级名简, QStringLiteral("．"));
         EXPECT_EQ(M.Classes[0].默认预设课表, -1);
         EXPECT_EQ(M.Teachers[1].性别, 0);
         EXPECT_EQ(M.Grades[0].简称, QStringLiteral("初一．"));
       }},
      {"settings: limits, options, print flags, default lesson types",
       [&](Workbook& b) {
         Worksheet* s = sheet(b, "系统设置");
         s->PutValue(15, 2, CellValue("x|4"));
         s->PutValue(16, 2, CellValue("0|7"));
         s->PutValue(rowOf(s, "默认预设课表"), 3, CellValue());
       },
       [] {
         // The limits were all 9 before the read. With "x|4" both stay 9, so the 4 after the bad
         // entry is not taken either.
         EXPECT_EQ(M.极限参数[0], 9);
         EXPECT_EQ(M.极限参数[1], 9);
         EXPECT_EQ(M.SchedulingOptions[0], 0);
         EXPECT_EQ(M.SchedulingOptions[1], 7);
         // "0|7" has two entries only, so the third option keeps the 1 given before the read.
         EXPECT_EQ(M.SchedulingOptions[2], 1);
         EXPECT_EQ(M.打印选项, QStringLiteral("100100100100"));
         for (qint16 c = 0; c <= M.LastCell; ++c)
           EXPECT_EQ(M.课性质[c], c < 10 ? 1 : 0) << c;  // period 0 is early study
       }},
      {"lesson types cut to the cells, negative and bad entries 0",
       [&](Workbook& b) {
         Worksheet* s = sheet(b, "系统设置");
         s->PutValue(rowOf(s, "默认预设课表"), 3, CellValue("1,-1,x,2"));
       },
       [] {
         // The text has four entries for 40 cells: -1 and x become 0, and the cells after the
         // fourth are 0 as well.
         EXPECT_EQ(M.课性质.size(), 40);
         EXPECT_EQ(M.课性质.mid(0, 5), QList<qint16>({1, 0, 0, 2, 0}));
       }},
      {"no day count: seven days",
       [&](Workbook& b) { sheet(b, "系统设置")->PutValue(12, 2, CellValue()); },
       [] {
         // Seven days with 4 periods and 2 weeks make 56 cells and 28 slots, so the last indexes
         // are 55 and 27. Slot 1 is still day 1 of period 0, and its lesson stays in cell 2.
         EXPECT_EQ(M.上课天数, 7);
         EXPECT_EQ(M.LastCell, 55);
         EXPECT_EQ(M.LastSlot, 27);
         EXPECT_EQ(M.日期名称.size(), 7);
         EXPECT_EQ(M.Classes[0].课表.size(), 56);
         EXPECT_EQ(M.Classes[0].课表[2].课程, QStringLiteral("语文"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildWorkbookSchool();
    const auto book = TimetableWorkbook();
    c.edit(*book);
    // The marks below are set after the book was made, so they cannot get into it; whatever still
    // shows them after the read was not read.
    ResetSchool(7, 7, 1);
    M.极限参数 = {9, 9, 9, 9, 9, 9, 9, 9};
    M.SchedulingOptions[2] = 1;
    M.打印选项.clear();
    ASSERT_EQ(ReadTimetableWorkbook(*book), WorkbookReadResult::Read);
    c.check();
  }
}

TEST_F(WorkbookTimetableTest, SchoolNameComesFromTheWorkbookWhenItHasOne) {
  BuildWorkbookSchool();
  const auto book = TimetableWorkbook();
  // Set after the book was made, so the book still holds the name the school was built with.
  M.学校名 = QStringLiteral("程序的学校");
  ASSERT_EQ(ReadTimetableWorkbook(*book), WorkbookReadResult::Read);
  EXPECT_EQ(M.学校名, QStringLiteral("第一中学"));
  // The read let go of the sheets: the next one reads a new book.
  BuildWorkbookSchool();
  const auto unnamed = TimetableWorkbook();
  // B4 holds the school name; with the cell empty, the name in the program has to stay.
  unnamed->Sheet(QStringLiteral("系统设置"))->PutValue(4, 2, CellValue());
  M.学校名 = QStringLiteral("程序的学校");
  ASSERT_EQ(ReadTimetableWorkbook(*unnamed), WorkbookReadResult::Read);
  EXPECT_EQ(M.学校名, QStringLiteral("程序的学校"));
}

// Each case spoils one thing the reader needs. The open must then fail with the expected messages
// and leave the model, the current file and the tree as they were.
TEST_F(WorkbookTimetableTest, FailedOpensLeaveTheSchool) {
  struct Case {
    const char* name;
    std::function<void(Workbook&)> edit;
    QStringList messages;
  };
  auto set = [](const char* sheet, int r, int c, CellValue v) {
    // Captured by value, since the edit runs long after the arguments of set are gone.
    return [=](Workbook& b) { b.Sheet(QString::fromUtf8(sheet))->PutValue(r, c, v); };
  };
  const QString wrongVersion = QStringLiteral("Ok|版本错误！不能读入。");
  const Case cases[] = {
      {"marker", set("系统设置", 1, 1, CellValue("课表专用文件")), {kFailed}},
      {"marker as a number", set("系统设置", 1, 1, CellValue(1)), {kFailed}},
      {"version in lower case", set("系统设置", 2, 1, CellValue("v2.0")), {wrongVersion, kFailed}},
      {"version 3", set("系统设置", 2, 1, CellValue("V3.0")), {wrongVersion, kFailed}},
      {"no settings sheet",
       [](Workbook& b) { b.Sheet(QStringLiteral("系统设置"))->SetName(QStringLiteral("设置")); },
       {kFailed}},
      {"no teacher sheet",
       [](Workbook& b) { b.Delete(b.Sheet(QStringLiteral("教师表"))); },
       {kFailed}},
      {"no grid sheet",
       [](Workbook& b) { b.Delete(b.Sheet(QStringLiteral("教室课程表"))); },
       {kFailed}},
      {"no room header",
       [](Workbook& b) {
         Worksheet* s = b.Sheet(QStringLiteral("系统设置"));
         s->PutValue(rowOf(s, "教室名"), 1, CellValue("教室"));
       },
       {kFailed}},
      {"no end of the class table", set("教师表", 5, 1, CellValue("教师")), {kFailed}},
      {"no course title", set("教师表", 10, 1, CellValue("课时")), {kFailed}},
      {"five weeks", set("系统设置", 11, 2, CellValue(5)), {kFailed}},
      {"no periods", set("系统设置", 10, 2, CellValue(0)), {kFailed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old front end has to be gone before the new one is made. A plain assignment would build
    // the new one first and destroy the old one after it.
    ui.reset();
    ui = std::make_unique<FakeFrontend>();
    // One answer per expected message, so that each box shown has its answer ready.
    ui->answers = std::deque<MsgAnswer>(size_t(c.messages.size()), MsgAnswer::Ok);
    BuildWorkbookSchool();
    const auto book = TimetableWorkbook();
    c.edit(*book);
    const QString path = SaveBook(*book, QStringLiteral("bad.lkb"));
    ResetSchool(5, 4, 1);
    M.CurrentFile = QStringLiteral("old.ykb");
    // An open that fails can still build the limit tables, and this entry then goes from 0 to a
    // larger value, as the next test shows. It is non-zero here before the fingerprint is taken.
    M.最值.日[40] = 3;
    const QByteArray before = Fingerprint();
    view.progress.clear();
    EXPECT_FALSE(OpenSystem(path));
    EXPECT_EQ(ui->Messages(), c.messages);
    EXPECT_EQ(Fingerprint(), before);
    EXPECT_EQ(M.CurrentFile, QStringLiteral("old.ykb"));
    EXPECT_FALSE(view.progress.contains(QStringLiteral("打开完毕！")));
    EXPECT_TRUE(ui->CallsOf(QStringLiteral("WriteTreeview1")).isEmpty());
  }
}

// Three files that fail at different depths: one that is not there, one whose content is no
// workbook, and one that goes over the reader's size limit. The first stops before anything is
// started, and the last two add their cause after the fixed text.
TEST_F(WorkbookTimetableTest, FilesThatAreNoWorkbooks) {
  ui->answers = {MsgAnswer::Ok};
  M.CurrentFile = QStringLiteral("old.ykb");
  EXPECT_FALSE(OpenSystem(Path(QStringLiteral("missing.lkb"))));
  EXPECT_EQ(ui->Messages(), QStringList({QStringLiteral("Ok|没有找到指定文件！")}));
  EXPECT_EQ(M.CurrentFile, QStringLiteral("old.ykb"));
  EXPECT_EQ(M.最值.日[40], 0);  // nothing started, no tables built

  ui.reset();
  ui = std::make_unique<FakeFrontend>();
  ui->answers = {MsgAnswer::Ok};
  // The name leads to the workbook reader while the content is XML, so it is the content that is
  // refused.
  const QString text = Write(QStringLiteral("text.xls"), "<课表信息/>");
  EXPECT_FALSE(OpenSystem(text));
  ASSERT_EQ(ui->Messages().size(), 1);
  EXPECT_TRUE(ui->Messages()[0].startsWith(kFailed)) << ui->Messages()[0].toStdString();
  // The limit tables are built even so.
  EXPECT_GT(M.最值.日[40], 0);
  EXPECT_EQ(M.CurrentFile, QStringLiteral("old.ykb"));

  // A workbook too large to read says so.
  ui.reset();
  ui = std::make_unique<FakeFrontend>();
  ui->answers = {MsgAnswer::Ok};
  EXPECT_FALSE(OpenSystem(QStringLiteral(ZU_TEST_DATA "/workbook/too-many-cells.xlsx")));
  ASSERT_EQ(ui->Messages().size(), 1);
  EXPECT_TRUE(ui->Messages()[0].startsWith(kFailed + u'\n'));
  EXPECT_TRUE(ui->Messages()[0].contains(QStringLiteral("文件过大")))
      << ui->Messages()[0].toStdString();
  EXPECT_EQ(M.CurrentFile, QStringLiteral("old.ykb"));
}

// The first save fails because its folder does not exist, the second because the folder cannot be
// written to. Neither may record the path in the user settings or harm a file that was there.
TEST_F(WorkbookTimetableTest, FailedSaveSaysSoAndKeepsTheOldFile) {
  BuildWorkbookSchool();
  const QString path = Write(QStringLiteral("keep.lkb"), "old content");
  ui->answers = {MsgAnswer::Ok};
  EXPECT_FALSE(SaveSystem(Path(QStringLiteral("no/such/folder/a.lkb"))));
  // The fixed text, and the cause on a line of its own.
  EXPECT_EQ(
      ui->Messages(),
      QStringList({QStringLiteral("Ok|未知原因导致操作失败!\n保存失败：%1（无法写入这个位置）")
                       .arg(Path(QStringLiteral("no/such/folder/a.lkb")))}));
  EXPECT_TRUE(UserSet().isEmpty());

  // The folder cannot take the temporary file: the old file stays whole.
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
  // Some accounts, such as root, may write in spite of the permissions; the save would then
  // succeed, so the second part is skipped for them.
  const bool writable = QFileInfo(dir.path()).isWritable();
  if (!writable) {
    ui->answers = {MsgAnswer::Ok};
    EXPECT_FALSE(SaveSystem(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old content"));
  }
  // Given back so that the temporary folder and its files can be removed after the test.
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace
}  // namespace zu::test
