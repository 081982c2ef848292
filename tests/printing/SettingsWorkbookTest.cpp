// The settings workbook: export styles, import of hand-written workbooks,
// round trips and refusals.

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <functional>

#include "files/XmlTimetable.h"
#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"
#include "operations/DefaultSchool.h"
#include "operations/GradesClasses.h"
#include "operations/ModelCheck.h"
#include "operations/RoomsGroups.h"
#include "platform/Workbook.h"
#include "platform/WorkbookHandOver.h"
#include "printing/PrintProgress.h"
#include "printing/SettingsWorkbook.h"
#include "printing/SettingsWorkbookStage.h"
#include "rules/LessonOps.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

using platform::Workbook;
using platform::Worksheet;
using test::FakeFrontend;

// Each test gets its own temporary folder and fake front end, and starts from a freshly reset
// school in the global M, so edits to M in one test do not reach the next.
class SettingsWorkbookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a folder to
    // save into.
    ASSERT_TRUE(dir.isValid());
    test::ResetSchool(5, 4, 1);
  }
  // Every call that leaves the name out writes to the same set.xlsx. A test that saves several
  // books in a loop replaces the file each time and must import it before the next save.
  QString save(Workbook& book, const QString& name = QStringLiteral("set.xlsx")) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(book.SaveAs(path));
    return path;
  }
  // Exports in a style and saves the workbook handed over.
  QString exported(int style) {
    // The recorder has to stand before the export runs, since the workbook is handed over during
    // the call. Style numbers and function names do not match: style 1 is OutKbSet2 (V2.0), style
    // 2 OutKbSet (V3.0, grade and class table), style 3 OutKbSet3 (V3.0, teacher and hours table).
    platform::WorkbookHandOverRecorder rec;
    if (style == 1) OutKbSet2(QString());
    if (style == 2) OutKbSet(QString());
    if (style == 3) OutKbSet3(QString());
    EXPECT_EQ(rec.handed.size(), 1u);
    // The style goes into the file name, so exports of different styles within one test do not
    // overwrite each other.
    return save(*rec.Last(), QStringLiteral("style%1.xlsx").arg(style));
  }
  // QTemporaryDir deletes the folder and the workbooks in it when the fixture is destroyed.
  QTemporaryDir dir;
  // Records the messages and tree calls made by the code under test. Recorded messages begin with
  // "Ok|", and a test that imports twice clears ui.calls in between so that it sees the second run
  // alone.
  FakeFrontend ui;
};

// A school of two grades, three classes, three subject groups and a
// teaching group, made through the operations.
void buildSchool() {
  // Five days of six periods: periods 0 to 3 get type 0 (morning) and 4 and 5 type 1 (afternoon),
  // so the V3.0 exports write 4 and 2 into B4 and B5.
  test::ResetSchool(5, 6, 1);
  for (int p = 0; p < 6; ++p) M.Periods[p].类型 = p < 4 ? 0 : 1;
  AddGroup(QStringLiteral("语文"), QString(), 0, -1);
  AddGroup(QStringLiteral("数学"), QString(), 0, -1);
  // The last argument 0 makes this a teaching group instead of a subject. V3.0 sheets write such a
  // group in brackets, as [理科组], which is how the import recognises it again.
  AddGroup(QStringLiteral("理科组"), QString(), 0, 0);
  // Grade 高一 and class 1 are looked up later under the joined key 高一级1班, with the suffixes the
  // school adds.
  const qint16 a = AddClass(QStringLiteral("高一"), QStringLiteral("1"));
  const qint16 b = AddClass(QStringLiteral("高一"), QStringLiteral("2"));
  const qint16 c = AddClass(QStringLiteral("初三"), QStringLiteral("1"));
  // AssignSubjectTeacher returns the subject's index within the class, which is used here to reach
  // its settings. The count goes to lesson type 0, the type that lessons() reads back.
  auto give = [](qint16 ban, const QString& s, const QString& t, int n) {
    const qint16 k = AssignSubjectTeacher(ban, t, s);
    M.Classes[ban].科目[k].TypeSettings[0].课时 = qint16(n);
  };
  give(a, QStringLiteral("语文"), QStringLiteral("张三"), 5);
  give(a, QStringLiteral("数学"), QStringLiteral("李四"), 4);
  give(b, QStringLiteral("语文"), QStringLiteral("王五"), 5);
  give(c, QStringLiteral("理科组"), QStringLiteral("赵六"), 3);
  // A teacher without any task. The V2.0 task sheet gives him a row of his own, which
  // StyleOneCells and the round trip look for.
  AddTeacher(QStringLiteral("闲人"), QString());
}

// A count cell written as text reads as a 16-bit number, rounded with
// halves to even; plain whole numbers and every other form alike.
TEST(SettingsNumbers, TextsReadAsNumbers) {
  using K = settings::NumberKind;
  // Halves go to the even neighbour: 1.5 and 2.5 both give 2, and -2.5 gives -2. Overflow is
  // judged by the value and not by the length, so 000000000012 is 12 while 32768 is too large. An
  // empty text counts as 0, and full-width digits are no number.
  const struct {
    const char* text;
    K kind;
    qint16 value;
  } cases[] = {
      {"0", K::Ok, 0},
      {"7", K::Ok, 7},
      {"-0", K::Ok, 0},
      {"0012", K::Ok, 12},
      {" 5 ", K::Ok, 5},
      {"+5", K::Ok, 5},
      {"32767", K::Ok, 32767},
      {"-32768", K::Ok, -32768},
      {"32768", K::Overflow, 0},
      {"-32769", K::Overflow, 0},
      {"999999999", K::Overflow, 0},
      {"12345678901234567890", K::Overflow, 0},
      {"000000000012", K::Ok, 12},
      {"1.5", K::Ok, 2},
      {"2.5", K::Ok, 2},
      {"-2.5", K::Ok, -2},
      {"1e3", K::Ok, 1000},
      {"", K::Ok, 0},
      {"-", K::NotNumber, 0},
      {"--5", K::NotNumber, 0},
      {"5a", K::NotNumber, 0},
      {"１２", K::NotNumber, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The cell holds a text, so this goes through the parsing of texts; cells holding real numbers
    // are covered by the import tests below.
    const settings::Number n = settings::ReadNumber(platform::CellValue(QString::fromUtf8(c.text)));
    EXPECT_EQ(int(n.kind), int(c.kind));
    // The value is compared for the refused texts too: on Overflow and NotNumber it has to be 0.
    EXPECT_EQ(n.value, c.value);
  }
}

TEST_F(SettingsWorkbookTest, MissingFileIsReportedAndSchoolKept) {
  buildSchool();
  const QList<ClassRecord> classes = M.Classes;
  InPutSet(dir.filePath(QStringLiteral("none.xlsx")));
  EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("Ok|没有找到文件!")});
  EXPECT_EQ(M.Classes.size(), classes.size());
}

// Writes a V3.0 head: days, morning and afternoon periods, table kind.
Worksheet* v3Head(Workbook& book, int days, int morning, int afternoon, const QString& kind) {
  // The sheet is added beside those the book already has, so with Workbook(1) the settings are not
  // on the first sheet and the import has to find them by name.
  Worksheet* ws = book.Add();
  ws->SetName(QStringLiteral("系统设置"));
  ws->Cells(1, 1).SetValue(QStringLiteral("课表配置文件"));
  ws->Cells(1, 2).SetValue(QStringLiteral("V3.0"));
  // E1 chooses the layout of the table: left empty it is the grade and class table, with "2" the
  // teacher and hours table.
  if (!kind.isEmpty()) ws->Cells(1, 5).SetValue(kind);
  ws->Cells(3, 2).SetValue(days);
  ws->Cells(4, 2).SetValue(morning);
  ws->Cells(5, 2).SetValue(afternoon);
  // Default headings for columns A and B. A later putRow on row 7 replaces them where it gives a
  // value and leaves them where it passes {}.
  ws->Cells(7, 1).SetValue(QStringLiteral("年级"));
  ws->Cells(7, 2).SetValue(QStringLiteral("班"));
  return ws;
}

// Writes the list from column A on. An empty value is skipped, not written, so {} keeps what the
// cell held before; a number 0 is a value and is written.
void putRow(Worksheet* ws, int r, const QList<platform::CellValue>& cells) {
  for (int c = 0; c < cells.size(); ++c)
    if (!cells[c].IsEmpty()) ws->Cells(r, c + 1).SetValue(cells[c]);
}

// Lessons of type 0 for a subject of a class. A missing class or subject gives -100, which cannot
// be mistaken for a real count of 0.
qint16 lessons(const QString& key, const QString& subject) {
  const qint16 ban = FindClass(key);
  if (ban < 0) return -100;
  const qint16 k = FindClassSubject(ban, subject);
  return k < 0 ? qint16(-100) : M.Classes[ban].科目[k].TypeSettings[0].课时;
}
QString teacherOf(const QString& key, const QString& subject) {
  const qint16 ban = FindClass(key);
  const qint16 k = ban < 0 ? -1 : FindClassSubject(ban, subject);
  return k < 0 ? QStringLiteral("<none>") : M.Classes[ban].科目[k].教师;
}

TEST_F(SettingsWorkbookTest, HandWrittenGradeAndClassTableGivesEverything) {
  Workbook book(1);
  // Seven days of 3 + 2 periods; the empty kind leaves E1 blank and so selects the grade and class
  // table.
  Worksheet* ws = v3Head(book, 7, 3, 2, QString());
  putRow(ws, 7,
         {QStringLiteral("年级"), QStringLiteral("班"), QStringLiteral("语文"),
          QStringLiteral("[理科组]"), QStringLiteral("英语"), QStringLiteral("体育")});
  // A row with a grade but no class sets the lessons for the classes of that grade: 2.5 becomes 2
  // and 3.5 becomes 4. The class rows below it hold teachers in the same columns.
  putRow(ws, 8, {QStringLiteral("高一"), {}, 2.5, 4, 3.5, 0});
  // The blanks around the grade and the teacher have to be trimmed, and row 10 writes 高一级 and 2班
  // with their suffixes. Both rows must end up in the same grade.
  putRow(ws, 9,
         {QStringLiteral(" 高一 "),
          QStringLiteral("1"),
          QStringLiteral(" 张三 "),
          QStringLiteral("李四"),
          {},
          QStringLiteral("王五")});
  putRow(ws, 10, {QStringLiteral("高一级"), QStringLiteral("2班"), QStringLiteral("张三")});
  // Set so that its clearing can be seen: a V3.0 import forgets the open file, while a V2.0 import
  // keeps it.
  M.CurrentFile = QStringLiteral("/tmp/old.ykb");
  InPutSet(save(book));

  EXPECT_TRUE(ui.Messages().isEmpty());
  EXPECT_TRUE(M.CurrentFile.isEmpty());
  EXPECT_EQ(M.上课天数, 7);
  EXPECT_EQ(M.日课时, 5);
  EXPECT_EQ(M.周数, 1);
  // The last cell index is days × periods × weeks - 1, here 7 × 5 × 1 - 1 = 34.
  EXPECT_EQ(M.LastCell, 34);
  // A week of seven days begins with Sunday; the five-day week in HandWrittenTeacherTable begins
  // with Monday.
  EXPECT_EQ(M.日期名称.first(), QStringLiteral("星期日"));
  EXPECT_EQ(M.日期名称.last(), QStringLiteral("星期六"));
  EXPECT_EQ(M.所有课性质, QStringList{QStringLiteral("正课")});
  ASSERT_EQ(M.Periods.size(), 5);
  EXPECT_EQ(M.Periods[0].名称, QStringLiteral("第1节"));
  EXPECT_EQ(M.Periods[4].名称, QStringLiteral("第5节"));
  EXPECT_EQ(M.Periods[2].类型, 0);
  EXPECT_EQ(M.Periods[3].类型, 1);
  // One flag for the morning, the other for the afternoon.
  EXPECT_EQ(M.Periods[0].连堂, M.Periods[2].连堂);
  EXPECT_NE(M.Periods[2].连堂, M.Periods[3].连堂);
  EXPECT_EQ(M.Periods[3].连堂, M.Periods[4].连堂);
  // One preset for each cell, 7 × 5 × 1 = 35. This layout has no sheet for presets, so each one is
  // 自动.
  EXPECT_EQ(M.预设课表.size(), 35);
  EXPECT_TRUE(M.预设课表.count(QStringLiteral("自动")) == 35);

  EXPECT_EQ(teacherOf(QStringLiteral("高一级1班"), QStringLiteral("语文")), QStringLiteral("张三"));
  EXPECT_EQ(lessons(QStringLiteral("高一级1班"), QStringLiteral("语文")), 2);  // 2.5 to even
  EXPECT_EQ(lessons(QStringLiteral("高一级2班"), QStringLiteral("语文")), 2);
  // A teaching-group heading makes a group, and its numbers give no lessons.
  const qint16 g = FindGroup(QStringLiteral("理科组"));
  ASSERT_GE(g, 0);
  EXPECT_EQ(M.Groups[g].是否科目, 0);
  EXPECT_EQ(teacherOf(QStringLiteral("高一级1班"), QStringLiteral("理科组")),
            QStringLiteral("李四"));
  EXPECT_EQ(lessons(QStringLiteral("高一级1班"), QStringLiteral("理科组")), 0);
  // No teacher, no subject; the template still takes the grade's lessons.
  EXPECT_EQ(teacherOf(QStringLiteral("高一级1班"), QStringLiteral("英语")),
            QStringLiteral("<none>"));
  // The 3.5 of the grade row rounds to 4, the even neighbour, and is kept in the template although
  // no class received the subject.
  EXPECT_EQ(M.Groups[FindGroup(QStringLiteral("英语"))].Template.TypeSettings[0].课时, 4);
  // A grade cell of 0 changes nothing.
  EXPECT_EQ(lessons(QStringLiteral("高一级1班"), QStringLiteral("体育")), 0);
  // The teacher of 体育 is created even though the subject has no lessons. The 0 above, instead of
  // -100, shows that the class did get the subject.
  EXPECT_GE(FindTeacher(QStringLiteral("王五")), 0);
  EXPECT_EQ(M.Rooms.size(), 1);
}

TEST_F(SettingsWorkbookTest, ClassLabels) {
  // The class number may stand before 班 or in brackets. A bare grade counts as its class 1, but a
  // label ending in 级 names a grade alone and leaves the class empty.
  const struct {
    const char* label;
    const char* grade;
    const char* cls;
  } cases[] = {{"2023级1班", "2023", "1"},
               {"高一(2)", "高一", "2"},
               {"高一", "高一", "1"},
               {"2023级", "2023", ""}};
  for (const auto& c : cases) {
    const QStringList parts = settings::ClassOfLabel(QString::fromUtf8(c.label));
    // value() returns an empty string past the end of the list, so a label that yields just one
    // part compares as having an empty class.
    EXPECT_EQ(parts.value(0), QString::fromUtf8(c.grade)) << c.label;
    EXPECT_EQ(parts.value(1), QString::fromUtf8(c.cls)) << c.label;
  }
}

TEST_F(SettingsWorkbookTest, HandWrittenTeacherTable) {
  Workbook book(1);
  Worksheet* ws = v3Head(book, 5, 4, 3, QStringLiteral("2"));
  // Each heading covers two columns, the teacher under it and the lessons to its right: 语文 takes B
  // and C, [英语组] D and E, 数学 F and G. The {} entries are the second columns of the pairs.
  putRow(ws, 7,
         {QStringLiteral("年级"),
          QStringLiteral("语文"),
          {},
          QStringLiteral("[英语组]"),
          {},
          QStringLiteral("数学")});
  putRow(
      ws, 8,
      {QStringLiteral("高一(2)"), QStringLiteral("张三"), 5, QStringLiteral("李四"), 3.5, {}, 4});
  // The bare label 高一 means class 1. Its 语文 pair has 0 lessons and is dropped, while 李四 with 2
  // lessons is kept.
  putRow(ws, 9, {QStringLiteral("高一"), QStringLiteral("王五"), 0, QStringLiteral("李四"), 2});
  // The label 2023级 has no class, so the whole row is passed over: neither the teacher 赵六 nor the
  // grade may appear afterwards.
  putRow(ws, 10, {QStringLiteral("2023级"), QStringLiteral("赵六"), 5});
  InPutSet(save(book));
  EXPECT_TRUE(ui.Messages().isEmpty());
  EXPECT_EQ(M.日期名称, (QStringList{QStringLiteral("星期一"), QStringLiteral("星期二"),
                                     QStringLiteral("星期三"), QStringLiteral("星期四"),
                                     QStringLiteral("星期五")}));
  EXPECT_EQ(teacherOf(QStringLiteral("高一级2班"), QStringLiteral("语文")), QStringLiteral("张三"));
  EXPECT_EQ(lessons(QStringLiteral("高一级2班"), QStringLiteral("语文")), 5);
  EXPECT_EQ(lessons(QStringLiteral("高一级2班"), QStringLiteral("英语组")), 4);  // 3.5 to even
  EXPECT_EQ(M.Groups[FindGroup(QStringLiteral("英语组"))].是否科目, 0);
  // No teacher, or lessons below 1: the pair is dropped.
  EXPECT_EQ(teacherOf(QStringLiteral("高一级2班"), QStringLiteral("数学")),
            QStringLiteral("<none>"));
  EXPECT_EQ(teacherOf(QStringLiteral("高一级1班"), QStringLiteral("语文")),
            QStringLiteral("<none>"));
  EXPECT_EQ(lessons(QStringLiteral("高一级1班"), QStringLiteral("英语组")), 2);
  EXPECT_LT(FindTeacher(QStringLiteral("赵六")), 0);
  EXPECT_EQ(FindGrade(QStringLiteral("2023级")), -1);
}

TEST_F(SettingsWorkbookTest, HandWrittenV2Workbook) {
  // The book starts without sheets, and the three that V2.0 needs are inserted one by one.
  Workbook book(0);
  Worksheet* set = book.Insert(0, QStringLiteral("系统设置"));
  putRow(set, 1, {QStringLiteral("课表配置文件"), QStringLiteral("V2.0")});
  putRow(set, 2, {QStringLiteral("学校名字"), QStringLiteral("一中")});
  putRow(set, 3, {QStringLiteral("课表名字"), QStringLiteral("秋季课表")});
  // B4 holds the weeks of a cycle, B5 and B6 the morning and afternoon periods. Two days of 2 + 1
  // periods over 2 weeks give 12 cells.
  putRow(set, 4, {QStringLiteral("几周一个循环排课"), 2});
  putRow(set, 5, {QStringLiteral("上午节数(含早自习)"), 2});
  putRow(set, 6, {QStringLiteral("下午节数(含晚自习)"), 1});
  // The lesson types are parted by "|", and their order gives the indexes used everywhere else: 正课
  // is 0 and 早自习 is 1.
  putRow(set, 7, {QStringLiteral("课的类型"), QStringLiteral("正课|早自习")});
  Worksheet* week = book.Insert(1, QStringLiteral("作息时间"));
  putRow(week, 1, {QStringLiteral("作息时间")});
  // Period names start at column B, and each day row below carries the presets in the same
  // columns. The number of day rows gives the number of days, here 2.
  putRow(week, 2, {{}, QStringLiteral("早读"), QStringLiteral("一"), QStringLiteral("二")});
  putRow(week, 3, {QStringLiteral("星期一"), QStringLiteral("语文"), QStringLiteral("自动")});
  putRow(week, 4, {QStringLiteral("星期二"), {}, QStringLiteral("自动"), QStringLiteral("自动")});
  // The heading 课性质 parts the two blocks: above it are the presets, below it one row of lesson
  // types per day. For a short week it stands in row 11, with blank rows before it.
  putRow(week, 11, {QStringLiteral("课性质")});
  putRow(week, 12,
         {QStringLiteral("星期一"), QStringLiteral("早自习"), QStringLiteral("正课"),
          QStringLiteral("无此类")});
  putRow(week, 13, {QStringLiteral("星期二"), QStringLiteral("正课"), QStringLiteral("早自习")});
  Worksheet* tasks = book.Insert(2, QStringLiteral("课程任务"));
  // Columns A to E are teacher, grade, class, subject and room. From F on there is one count per
  // lesson type, so 6 is for 正课 and 2 for 早自习.
  putRow(tasks, 3,
         {QStringLiteral("张三"), QStringLiteral("高一"), QStringLiteral("1"),
          QStringLiteral("语文"), QStringLiteral("阶梯教室"), 6, 2});
  // A row without a teacher still gives the class its subject, and the x stands where a count is
  // expected.
  putRow(tasks, 4,
         {{},
          QStringLiteral("高一"),
          QStringLiteral("1"),
          QStringLiteral("数学"),
          {},
          QStringLiteral("x"),
          {}});
  // A row holding just a teacher adds the teacher, and the next one, holding just a room, adds the
  // room. Neither creates a task.
  putRow(tasks, 5, {QStringLiteral("闲人")});
  putRow(tasks, 6, {{}, {}, {}, {}, QStringLiteral("机房")});
  M.CurrentFile = QStringLiteral("/tmp/old.ykb");
  InPutSet(save(book));

  EXPECT_TRUE(ui.Messages().isEmpty());
  // A V2.0 school keeps the file that was open: the next save goes there.
  EXPECT_EQ(M.CurrentFile, QStringLiteral("/tmp/old.ykb"));
  EXPECT_EQ(M.学校名, QStringLiteral("一中"));
  // The day names are those of column A.
  EXPECT_EQ(M.日期名称, (QStringList{QStringLiteral("星期一"), QStringLiteral("星期二")}));
  EXPECT_EQ(M.课表名, QStringLiteral("秋季课表"));
  EXPECT_EQ(M.所有课性质, (QStringList{QStringLiteral("正课"), QStringLiteral("早自习")}));
  EXPECT_EQ(M.上课天数, 2);
  EXPECT_EQ(M.日课时, 3);
  EXPECT_EQ(M.周数, 2);
  // 2 days × 3 periods × 2 weeks - 1 = 11.
  EXPECT_EQ(M.LastCell, 11);
  ASSERT_EQ(M.Periods.size(), 3);
  EXPECT_EQ(M.Periods[0].名称, QStringLiteral("早读"));
  EXPECT_EQ(M.Periods[1].类型, 0);
  EXPECT_EQ(M.Periods[2].类型, 1);
  // The default type of a period comes from the first day's type row.
  EXPECT_EQ(M.Periods[0].性质, 1);
  EXPECT_EQ(M.Periods[1].性质, 0);
  // The flag alternates between -1 and 0 so that neighbouring periods which do not belong together
  // differ: it changes from period 0 to 1 with the lesson type and from 1 to 2 with the afternoon.
  EXPECT_EQ(M.Periods[0].连堂, -1);
  EXPECT_EQ(M.Periods[1].连堂, 0);   // another lesson type
  EXPECT_EQ(M.Periods[2].连堂, -1);  // the afternoon
  // Cell (p × D + d) × W + w: both weeks alike.
  EXPECT_EQ(M.预设课表[0], QStringLiteral("语文"));
  EXPECT_EQ(M.预设课表[1], QStringLiteral("语文"));
  // The sheet's cell was left empty, and an empty preset stays empty instead of becoming 自动.
  EXPECT_EQ(M.预设课表[2], QString());                // period 0, day 1
  EXPECT_EQ(M.预设课表[10], QStringLiteral("自动"));  // period 2, day 1
  EXPECT_EQ(M.课性质[0], 1);
  EXPECT_EQ(M.课性质[2], 0);
  EXPECT_EQ(M.课性质[4], 0);  // unknown type name
  EXPECT_EQ(M.课性质[6], 1);  // period 1, day 1
  EXPECT_EQ(teacherOf(QStringLiteral("高一级1班"), QStringLiteral("语文")), QStringLiteral("张三"));
  const qint16 ban = FindClass(QStringLiteral("高一级1班"));
  const ClassSubjectRecord& yw = M.Classes[ban].科目[FindClassSubject(ban, QStringLiteral("语文"))];
  EXPECT_EQ(yw.教室, QStringLiteral("阶梯教室"));
  EXPECT_EQ(yw.TypeSettings[0].课时, 6);
  EXPECT_EQ(yw.TypeSettings[1].课时, 2);
  // A text that is no number keeps the template's value (周数).
  EXPECT_EQ(lessons(QStringLiteral("高一级1班"), QStringLiteral("数学")), 2);
  EXPECT_EQ(teacherOf(QStringLiteral("高一级1班"), QStringLiteral("数学")), QString());
  EXPECT_GE(FindTeacher(QStringLiteral("闲人")), 0);
  EXPECT_GE(FindRoom(QStringLiteral("机房")), 0);
}

TEST_F(SettingsWorkbookTest, DamagedWorkbooksLeaveSchoolUnchanged) {
  buildSchool();
  M.CurrentFile = QStringLiteral("/tmp/old.ykb");
  // The school is built once for the whole table and not again between cases, so a change made by
  // one failing import would also show in the cases after it.
  const QList<ClassRecord> classes = M.Classes;
  const QList<TeacherRecord> teachers = M.Teachers;
  // Too many cells means 300 × 200 = 60,000, although each number fits 16 bits; 70,000 days do not
  // fit by themselves and get a different message number. An empty message means that nothing may
  // be shown.
  const struct {
    const char* name;
    std::function<void(Workbook&)> make;
    QString message;
  } cases[] = {
      {"negative grade lessons",
       [](Workbook& b) {
         Worksheet* ws = v3Head(b, 5, 4, 3, QString());
         putRow(ws, 7, {{}, {}, QStringLiteral("语文")});
         putRow(ws, 8, {QStringLiteral("高一"), QStringLiteral("1"), QStringLiteral("张三")});
         // The valid class row comes before the grade row with -3, so good data precedes the bad
         // cell. The import must still leave nothing of it in the school.
         putRow(ws, 9, {QStringLiteral("高一"), {}, -3});
       },
       QStringLiteral("Ok|导入文件有错，请核对！13")},
      {"no days", [](Workbook& b) { v3Head(b, 0, 4, 3, QString()); },
       QStringLiteral("Ok|导入文件有错，请核对！9")},
      {"too many cells", [](Workbook& b) { v3Head(b, 300, 100, 100, QString()); },
       QStringLiteral("Ok|导入文件有错，请核对！9")},
      {"beyond 16 bits", [](Workbook& b) { v3Head(b, 70000, 4, 3, QString()); },
       QStringLiteral("Ok|导入文件有错，请核对！6")},
      {"V2.0 without its sheets",
       [](Workbook& b) {
         // The head is readable, but the sheets 作息时间 and 课程任务 are absent, so there is nothing to
         // take the days or the tasks from.
         Worksheet* ws = b.Add();
         ws->SetName(QStringLiteral("系统设置"));
         putRow(ws, 1, {QStringLiteral("课表配置文件"), QStringLiteral("V2.0")});
         putRow(ws, 5, {{}, 4});
         putRow(ws, 7, {{}, QStringLiteral("正课")});
       },
       QStringLiteral("Ok|导入文件有错，请核对！9")},
      {"wrong marker",
       [](Workbook& b) {
         Worksheet* ws = b.Add();
         ws->SetName(QStringLiteral("系统设置"));
         // The marker has to match in full: 课表配置 without 文件 is refused even though the version is
         // one that can be read.
         putRow(ws, 1, {QStringLiteral("课表配置"), QStringLiteral("V3.0")});
       },
       QStringLiteral("Ok|这不是一个课表配置文件！")},
      {"no settings sheet", [](Workbook&) {}, QStringLiteral("Ok|这不是一个课表配置文件！")},
      {"other version",
       [](Workbook& b) {
         Worksheet* ws = b.Add();
         ws->SetName(QStringLiteral("系统设置"));
         // An unknown version after a correct marker is passed over silently: the expected message
         // is empty and the school stays.
         putRow(ws, 1, {QStringLiteral("课表配置文件"), QStringLiteral("V2.5")});
       },
       QString()},
  };
  for (const auto& c : cases) {
    // Messages add up over the test, so they are cleared to compare those of this case alone.
    ui.calls.clear();
    Workbook book(1);
    c.make(book);
    InPutSet(save(book));
    EXPECT_EQ(ui.Messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message})
        << c.name;
    EXPECT_EQ(M.Classes.size(), classes.size()) << c.name;
    EXPECT_EQ(M.Classes[0].科目.size(), classes[0].科目.size()) << c.name;
    EXPECT_EQ(M.Teachers.size(), teachers.size()) << c.name;
    // Six periods come from buildSchool; the V3.0 heads above with 4 + 3 would have given 7.
    EXPECT_EQ(M.日课时, 6) << c.name;
    EXPECT_EQ(M.CurrentFile, QStringLiteral("/tmp/old.ykb")) << c.name;
  }
  // Not a workbook at all.
  ui.calls.clear();
  QFile junk(dir.filePath(QStringLiteral("junk.xls")));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a workbook");
  // Closing writes the buffered bytes out, so the import below reads the complete file.
  junk.close();
  InPutSet(junk.fileName());
  ASSERT_EQ(ui.Messages().size(), 1);
  EXPECT_TRUE(ui.Messages()[0].startsWith(QStringLiteral("Ok|这不是一个课表配置文件！")));
  EXPECT_EQ(M.Classes.size(), classes.size());
  // A workbook too large to read says so.
  ui.calls.clear();
  // ZU_TEST_DATA is a string literal joined to the path at compile time. The refusal carries a
  // second line with the reason, hence the check on the start of the message and then on its
  // content.
  InPutSet(QStringLiteral(ZU_TEST_DATA "/workbook/too-many-cells.xlsx"));
  ASSERT_EQ(ui.Messages().size(), 1);
  EXPECT_TRUE(ui.Messages()[0].startsWith(QStringLiteral("Ok|这不是一个课表配置文件！\n")));
  EXPECT_TRUE(ui.Messages()[0].contains(QStringLiteral("文件过大")));
  EXPECT_EQ(M.Classes.size(), classes.size());
}

TEST_F(SettingsWorkbookTest, StyleTwoAndThreeCellsAndColours) {
  buildSchool();
  for (int style : {2, 3}) {
    platform::WorkbookHandOverRecorder rec;
    style == 2 ? OutKbSet(QString()) : OutKbSet3(QString());
    ASSERT_TRUE(rec.Last());
    Worksheet* ws = rec.Last()->Sheet(QStringLiteral("系统设置"));
    ASSERT_TRUE(ws);
    EXPECT_EQ(ws->ValueAt(1, 1).ToText(), QStringLiteral("课表配置文件"));
    EXPECT_EQ(ws->ValueAt(1, 2).ToText(), QStringLiteral("V3.0"));
    // Style 3 marks its layout with the text "2" in E1 and style 2 leaves the cell empty. The
    // import reads this cell to choose how it takes the table.
    EXPECT_EQ(ws->ValueAt(1, 5),
              style == 3 ? platform::CellValue(QStringLiteral("2")) : platform::CellValue());
    EXPECT_EQ(ws->ValueAt(3, 2), platform::CellValue(5));
    // The morning and afternoon counts follow from the period types, four of type 0 and two of
    // type 1.
    EXPECT_EQ(ws->ValueAt(4, 2), platform::CellValue(4));
    EXPECT_EQ(ws->ValueAt(5, 2), platform::CellValue(2));
    EXPECT_EQ(ws->EffectiveFormat(2, 2).font.color, platform::OptRgb(0xFF0000));
    EXPECT_EQ(ws->EffectiveFormat(2, 9).fill, platform::OptRgb(0xFFFF00));
    EXPECT_EQ(ws->EffectiveFormat(7, 9).fill, platform::OptRgb(0x00FF00));
    EXPECT_EQ(ws->RowHeight(7), 18.75);
    EXPECT_DOUBLE_EQ(ws->ColumnWidth(1), 12.63);
    // Groups 语文, 数学, 理科组: columns g + 3, or pairs from g × 2 + 2.
    const int yw = style == 2 ? 3 : 2, sx = style == 2 ? 4 : 4, lk = style == 2 ? 5 : 6;
    EXPECT_EQ(ws->ValueAt(7, yw).ToText(), QStringLiteral("语文"));
    EXPECT_EQ(ws->ValueAt(7, sx).ToText(), QStringLiteral("数学"));
    EXPECT_EQ(ws->ValueAt(7, lk).ToText(), QStringLiteral("[理科组]"));
    if (style == 2) {
      // Style 2 writes a row for each grade first, so the two grades take rows 8 and 9 and the
      // classes begin at row 10. Grade rows hold lessons, class rows hold teachers.
      EXPECT_EQ(ws->ValueAt(8, 1).ToText(), QStringLiteral("高一级"));
      EXPECT_EQ(ws->ValueAt(8, yw), platform::CellValue(5));
      // A teaching group has no lessons in a grade row, so 0 stands there although 初三 gives the
      // group 3.
      EXPECT_EQ(ws->ValueAt(8, lk), platform::CellValue(0));
      EXPECT_EQ(ws->ValueAt(10, 1).ToText(), QStringLiteral("高一级"));
      EXPECT_EQ(ws->ValueAt(10, 2).ToText(), QStringLiteral("1班"));
      EXPECT_EQ(ws->ValueAt(10, sx).ToText(), QStringLiteral("李四"));
      // Row 11 is class 2 of 高一, which has no 数学, so its cell stays empty.
      EXPECT_TRUE(ws->ValueAt(11, sx).IsEmpty());
    } else {
      // Style 3 has no grade rows: each class takes one row from row 8 on, with the grade and
      // class joined in column A and the lessons to the right of the teacher.
      EXPECT_EQ(ws->ValueAt(8, 1).ToText(), QStringLiteral("高一级1班"));
      EXPECT_EQ(ws->ValueAt(8, sx).ToText(), QStringLiteral("李四"));
      EXPECT_EQ(ws->ValueAt(8, sx + 1), platform::CellValue(4));
      EXPECT_TRUE(ws->ValueAt(9, sx).IsEmpty());
    }
  }
}

// A V3.0 workbook holding little more than its marker and the week: every list by
// lesson type has one entry per type, so saving and opening again gives
// the school as it was (the placeholder subject and group saved "<课时/>"
// and came back with 0).
TEST_F(SettingsWorkbookTest, BareV3WorkbookSurvivesSaveAndOpen) {
  // With 0 the workbook has no table at all, with 1 it has a single class with one teacher. In
  // both cases the afternoon cell B5 stays empty, and the import must accept that.
  for (const int rows : {0, 1}) {
    Workbook book(1);
    Worksheet* ws = book.ActiveSheet();
    ws->SetName(settings::kSheet);
    ws->Cells(1, 1).SetValue(settings::kMarker);
    ws->Cells(1, 2).SetValue(QStringLiteral("V3.0"));
    ws->Cells(3, 2).SetValue(5);  // days
    ws->Cells(4, 2).SetValue(4);  // morning periods
    if (rows) {
      ws->Cells(7, 3).SetValue(QStringLiteral("语文"));
      ws->Cells(8, 1).SetValue(QStringLiteral("高一"));
      ws->Cells(8, 2).SetValue(QStringLiteral("1"));
      ws->Cells(8, 3).SetValue(QStringLiteral("张三"));
    }
    InPutSet(save(book));
    EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join(u'\n').toStdString();
    // The number of lesson types is the length that each TypeSettings list must have, including
    // those in the group templates, which no class row fills.
    const qsizetype types = M.所有课性质.size();
    for (const ClassRecord& c : M.Classes)
      for (const ClassSubjectRecord& k : c.科目) EXPECT_EQ(k.TypeSettings.size(), types) << rows;
    for (const GroupRecord& g : M.Groups) EXPECT_EQ(g.Template.TypeSettings.size(), types) << rows;
    // The whole school as text, taken before the save. Comparing it with the text after opening
    // covers every field that the file stores, without naming them.
    const QByteArray saved = TimetableDocument();
    const QString path = dir.filePath(QStringLiteral("bare%1.ykb").arg(rows));
    // CloseXML is what writes the file; OpenXML then replaces the school in M with what was
    // written.
    ASSERT_TRUE(CloseXML(path));
    ASSERT_EQ(OpenXML(path), XmlOpenResult::Opened);
    EXPECT_TRUE(TimetableDocument() == saved) << rows;
  }
}

TEST_F(SettingsWorkbookTest, RoundTripEveryStyle) {
  for (int style : {1, 2, 3}) {
    // The import replaces M, so the school is built again for each style and every export starts
    // from the same data.
    buildSchool();
    const QString path = exported(style);
    InPutSet(path);
    EXPECT_TRUE(ui.Messages().isEmpty()) << style;
    EXPECT_EQ(M.上课天数, 5) << style;
    EXPECT_EQ(M.日课时, 6) << style;
    // Periods 3 and 4 lie on either side of noon, so together they show that the split into 4 and
    // 2 came back.
    EXPECT_EQ(M.Periods[3].类型, 0) << style;
    EXPECT_EQ(M.Periods[4].类型, 1) << style;
    EXPECT_EQ(teacherOf(QStringLiteral("高一级1班"), QStringLiteral("语文")),
              QStringLiteral("张三"));
    EXPECT_EQ(teacherOf(QStringLiteral("高一级2班"), QStringLiteral("语文")),
              QStringLiteral("王五"));
    EXPECT_EQ(teacherOf(QStringLiteral("初三级1班"), QStringLiteral("理科组")),
              QStringLiteral("赵六"));
    EXPECT_EQ(lessons(QStringLiteral("高一级1班"), QStringLiteral("数学")), 4) << style;
    // The V2.0 task sheet carries no group kind.
    EXPECT_EQ(M.Groups[FindGroup(QStringLiteral("理科组"))].是否科目, style == 1 ? -1 : 0) << style;
    if (style == 1) {
      // Idle teachers and the lessons of a teaching group are looked for in style 1, whose task
      // sheet has rows and counts for both.
      EXPECT_GE(FindTeacher(QStringLiteral("闲人")), 0);
      EXPECT_EQ(lessons(QStringLiteral("初三级1班"), QStringLiteral("理科组")), 3);
    }
    if (style == 3) {
      // Style 3 keeps the hours beside each teacher and so carries those of a teaching group too.
      // Style 2 writes 0 for such a group, which is why it is not checked here.
      EXPECT_EQ(lessons(QStringLiteral("初三级1班"), QStringLiteral("理科组")), 3);
    }
  }
}

// A school whose task sheet runs past row 32767 comes back whole: the rows
// after it were dropped, and with them the classes they alone named.
TEST_F(SettingsWorkbookTest, TaskRowsPastThe16BitRowsComeBack) {
  test::ResetSchool(1, 1, 1);
  // Task rows begin at row 3, so 33,000 of them end at row 33,002. With 30 rows per class, the
  // last seven classes lie wholly past row 32767.
  constexpr int kClasses = 1100, kSubjects = 30;  // 33,000 task rows
  TreeOnHold quick;
  for (int i = 0; i < kClasses; ++i) {
    const qint16 ban = AddClass(QStringLiteral("高一"), QString::number(i + 1));
    for (int k = 0; k < kSubjects; ++k)
      AssignSubjectTeacher(ban, QStringLiteral("师%1").arg(i), QStringLiteral("科%1").arg(k));
  }
  const QString path = exported(1);
  // The large school is thrown away first, so whatever is found after the import came from the
  // file.
  test::ResetSchool(5, 4, 1);
  InPutSet(path);
  EXPECT_TRUE(ui.Messages().isEmpty());
  qsizetype classes = 0;
  // Counts records that have a name, because the list may also hold records without one.
  for (const ClassRecord& c : M.Classes) classes += !c.班名.isEmpty();
  EXPECT_EQ(classes, kClasses);
  // The last class, its last subject and its teacher stand in the last task row. Class numbers
  // start at 1 and teacher numbers at 0, so class 1100 belongs to 师1099.
  EXPECT_EQ(teacherOf(QStringLiteral("高一级%1班").arg(kClasses),
                      QStringLiteral("科%1").arg(kSubjects - 1)),
            QStringLiteral("师%1").arg(kClasses - 1));
}

// A file naming more teachers than a school holds is not imported in part:
// the school stays as it was, and the message names the list that is full.
TEST_F(SettingsWorkbookTest, MoreTeachersThanASchoolHoldsLeaveTheSchoolAsItWas) {
  // The audit looks over every name at each lookup: too slow at this size.
  struct NoAudit {
    // The destructor turns the audit on again however the test ends, including an ASSERT that
    // returns early, so later tests run with it.
    NoAudit() { SetNameAudit(false); }
    ~NoAudit() { SetNameAudit(true); }
  } noAudit;
  // The limit itself must come in whole, and one more must be refused.
  for (const int named : {int(kMaxRecords), int(kMaxRecords) + 1}) {
    test::ResetSchool(1, 1, 1);
    {
      TreeOnHold quick;
      // The school cannot hold more than kMaxRecords teachers, so the loop stops there. The extra
      // teacher of the second round is written into the exported sheet instead.
      for (int t = 0; t < named && t < kMaxRecords; ++t)
        ASSERT_GE(AddTeacher(QStringLiteral("师%1").arg(t), QString()), 0) << t;
    }
    platform::WorkbookHandOverRecorder rec;
    OutKbSet2(QString());
    ASSERT_TRUE(rec.Last());
    Worksheet* tasks = rec.Last()->Sheet(settings::kTaskSheet);
    ASSERT_TRUE(tasks);
    // The end is the first row with both A and B empty. Looking at A alone would stop at a task
    // without a teacher, which still has its grade in B.
    int end = 3;  // the first row past the task and teacher rows
    while (!tasks->ValueAt(end, 1).IsEmpty() || !tasks->ValueAt(end, 2).IsEmpty()) ++end;
    if (named > kMaxRecords)
      tasks->Cells(end, 1).SetValue(platform::CellValue(QStringLiteral("末位教师")));
    const QString path = save(*rec.Last());
    test::ResetSchool(5, 4, 1);
    // One known teacher makes the two outcomes distinct: after a refusal he must be the only one
    // left, and 师0 from the file must not be there.
    AddTeacher(QStringLiteral("原有教师"), QString());
    ui.calls.clear();
    InPutSet(path);
    qsizetype teachers = 0;
    for (const TeacherRecord& t : M.Teachers) teachers += !t.姓名.isEmpty();
    if (named <= kMaxRecords) {
      EXPECT_TRUE(ui.Messages().isEmpty()) << named;
      EXPECT_EQ(teachers, named);
      EXPECT_GE(FindTeacher(QStringLiteral("师%1").arg(named - 1)), 0);
      continue;
    }
    ASSERT_EQ(ui.Messages().size(), 1) << teachers << " " << M.Teachers.size();
    EXPECT_TRUE(ui.Messages()[0].contains(QStringLiteral("教师过多")))
        << ui.Messages()[0].toStdString();
    EXPECT_EQ(teachers, 1);
    EXPECT_GE(FindTeacher(QStringLiteral("原有教师")), 0);
    EXPECT_LT(FindTeacher(QStringLiteral("师0")), 0);
  }
}

// The import builds the school anew and writes the tree whole at its end:
// node by node, each subject given a teacher looked over the whole tree.
TEST_F(SettingsWorkbookTest, TheImportWritesTheTreeOnceWhole) {
  // Front-end calls that change a single tree node. They are compared as texts, so the spelling
  // and case here have to match what FakeFrontend records.
  const QStringList nodeCalls = {
      QStringLiteral("Treeview1Add"),    QStringLiteral("TreeView1Rename"),
      QStringLiteral("TreeView1Remove"), QStringLiteral("Treeview1GpChange"),
      QStringLiteral("TreeAddNode"),     QStringLiteral("TreeSetNode")};
  for (int style : {1, 2, 3}) {
    buildSchool();
    const QString path = exported(style);
    test::ResetSchool(5, 4, 1);
    // Building, exporting and resetting may write to the tree as well, so the calls are cleared to
    // leave those of the import.
    ui.calls.clear();
    InPutSet(path);
    EXPECT_TRUE(ui.Messages().isEmpty()) << style;
    for (const QString& call : nodeCalls)
      EXPECT_TRUE(ui.CallsOf(call).isEmpty()) << style << " " << call.toStdString();
    // Together with the empty node calls this shows that the tree was written as a whole; the
    // texts read below show that the teachers really arrived in it.
    EXPECT_FALSE(ui.CallsOf(QStringLiteral("WriteTreeview1")).isEmpty()) << style;
    QStringList texts;
    for (const QString& key : ui.Tree().Keys()) texts.append(ui.Tree().Text(key));
    for (const char* name : {"张三", "李四", "王五", "赵六"})
      EXPECT_TRUE(texts.contains(QString::fromUtf8(name))) << style << " " << name;
  }
}

// The import builds the school anew: past the default school it starts
// from, the log copies no record for undo while it runs, and is empty after
// it; undo and redo of what follows work.
TEST_F(SettingsWorkbookTest, TheImportKeepsNoUndoImages) {
  // Both tests that place a lesson install these operations first.
  InstallLessonOperations();
  // ImagesKept is a running total, so each step is measured as a difference. The default school's
  // own share is taken here, since an import begins from that school too.
  qint64 kept = ChangeRecord().ImagesKept();
  StartDefaultSchool();
  const qint64 start = ChangeRecord().ImagesKept() - kept;
  for (int style : {1, 2, 3}) {
    buildSchool();
    const QString path = exported(style);
    // Read again after building and exporting, so that the images kept by those edits are not
    // charged to the import.
    kept = ChangeRecord().ImagesKept();
    InPutSet(path);
    EXPECT_EQ(ChangeRecord().ImagesKept() - kept, start) << style;
    EXPECT_EQ(ChangeRecord().Count(), 0) << style;
    const qint16 ban = FindClass(QStringLiteral("高一级1班"));
    ASSERT_GE(ban, 0) << style;
    const qint16 km = FindClassSubject(ban, QStringLiteral("语文"));
    ASSERT_GE(km, 0) << style;
    {
      // The braces end the user action before the undo below, so the placed lesson is one closed
      // step. PlaceLesson returns -1 when the lesson was placed.
      UserAction action;
      qint16 waive = -1;
      ASSERT_EQ(PlaceLesson(ban, 0, km, 0, 0, waive), -1) << style;
    }
    EXPECT_GT(ChangeRecord().ImagesKept() - kept, 0) << style << ": an action after it";
    ChangeRecord().MovePre(0);
    EXPECT_TRUE(M.Classes[ban].课表[0].课程.isEmpty()) << style << ": undo";
    ChangeRecord().MoveNext(0);
    EXPECT_EQ(M.Classes[ban].课表[0].课程, QStringLiteral("语文")) << style << ": redo";
  }
}

// The distinct blocks of the class subjects' requirement codes, and of the
// teachers' timetables and course marks.
qsizetype codeBlocks() {
  // Counts storage and not values: lists that share one block through implicit sharing have the
  // same constData address. Iterating through as_const matters, because a non-const loop could
  // detach the lists and change what is being counted.
  QSet<const void*> blocks;
  for (const ClassRecord& c : std::as_const(M.Classes))
    for (const ClassSubjectRecord& k : c.科目)
      if (!k.特殊.isEmpty()) blocks.insert(k.特殊.constData());
  return blocks.size();
}
// The pointer to member lets one function count both 课表 and 大课. Empty lists are left out, as they
// hold no elements to share.
qsizetype teacherBlocks(QList<qint16> TeacherRecord::*list) {
  QSet<const void*> blocks;
  for (const TeacherRecord& t : std::as_const(M.Teachers))
    if (!(t.*list).isEmpty()) blocks.insert((t.*list).constData());
  return blocks.size();
}

// An imported school has placed no lesson: its teachers' timetables and
// course marks and its class subjects' codes are blank, one block for each
// kind however many hold it. The check, a save and an open keep them so; an
// edit copies only the lists it writes, and undo, redo and a save and open
// give the same school.
TEST_F(SettingsWorkbookTest, AnImportedSchoolSharesItsBlankLists) {
  InstallLessonOperations();
  for (int style : {1, 2, 3}) {
    SCOPED_TRACE(style);
    test::ResetSchool(5, 6, 1);
    // Twelve classes in three grades of four: k / 4 gives the grade and k % 4 the class. Each of
    // the three subjects has its own teacher per class, named subject and k, hence 36 teachers.
    for (int k = 0; k < 12; ++k) {
      const qint16 ban =
          AddClass(QStringLiteral("高%1").arg(k / 4 + 1), QString::number(k % 4 + 1));
      for (const char* subject : {"语文", "数学", "英语"}) {
        const QString name = QString::fromUtf8(subject);
        const qint16 km = AssignSubjectTeacher(ban, name + QString::number(k), name);
        M.Classes[ban].科目[km].TypeSettings[0].课时 = 3;
      }
    }
    InPutSet(exported(style));
    ASSERT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join(u'\n').toStdString();
    ASSERT_EQ(M.Teachers.size(), 36);
    ASSERT_EQ(M.Classes.size(), 12);
    EXPECT_EQ(teacherBlocks(&TeacherRecord::课表), 1);
    EXPECT_EQ(teacherBlocks(&TeacherRecord::大课), 1);
    EXPECT_EQ(codeBlocks(), 1);

    // The check and the save merely read the lists. A non-const access in either would detach
    // them, and the counts below would rise from 1.
    CheckModel();
    const QString path = dir.filePath(QStringLiteral("imported%1.ykb").arg(style));
    ASSERT_TRUE(CloseXML(path));
    EXPECT_EQ(teacherBlocks(&TeacherRecord::课表), 1) << "check and save";
    EXPECT_EQ(teacherBlocks(&TeacherRecord::大课), 1) << "check and save";
    EXPECT_EQ(codeBlocks(), 1) << "check and save";
    // These copies share their storage with M until M is edited, so they keep the state before the
    // lesson at little cost.
    const QList<TeacherRecord> blank = M.Teachers;
    const QList<ClassRecord> classes = M.Classes;

    // One lesson: its teacher's timetable alone is copied.
    const qint16 ban = FindClass(QStringLiteral("高2级1班"));
    ASSERT_GE(ban, 0);
    const qint16 km = FindClassSubject(ban, QStringLiteral("数学"));
    // Grade 2, class 1 is k = 4, so its teacher of 数学 is 数学4.
    const qint16 t = FindTeacher(QStringLiteral("数学4"));
    ASSERT_GE(km, 0);
    ASSERT_GE(t, 0);
    {
      UserAction action;
      qint16 waive = -1;
      ASSERT_EQ(PlaceLesson(ban, 2, km, 0, 0, waive), -1);
    }
    // A teacher's timetable holds the index of the class taught in each cell.
    EXPECT_EQ(M.Teachers[t].课表[2], ban);
    for (qsizetype i = 0; i < M.Teachers.size(); ++i)
      if (i != t) {
        EXPECT_EQ(M.Teachers[i].课表, blank[i].课表) << i;
      }
    // One block belongs to the teacher just written and the other is still shared by the remaining
    // 35. The course marks stay at one block, as this lesson writes none.
    EXPECT_EQ(teacherBlocks(&TeacherRecord::课表), 2);
    EXPECT_EQ(teacherBlocks(&TeacherRecord::大课), 1);
    for (qsizetype b = 0; b < M.Classes.size(); ++b)
      if (b != ban) {
        EXPECT_EQ(M.Classes[b].课表, classes[b].课表) << b;
      }
    const QList<TeacherRecord> placed = M.Teachers;
    const QList<ClassRecord> placedClasses = M.Classes;

    ChangeRecord().MovePre(0);
    EXPECT_EQ(M.Teachers, blank) << "undo";
    EXPECT_EQ(M.Classes, classes) << "undo";
    ChangeRecord().MoveNext(0);
    EXPECT_EQ(M.Teachers, placed) << "redo";
    EXPECT_EQ(M.Classes, placedClasses) << "redo";

    // Overwrites the file saved before the edit, this time with the placed lesson in it.
    ASSERT_TRUE(CloseXML(path));
    ASSERT_EQ(OpenXML(path), XmlOpenResult::Opened);
    EXPECT_EQ(M.Teachers, placed) << "saved and opened";
    EXPECT_EQ(M.Classes, placedClasses) << "saved and opened";
  }
}

TEST_F(SettingsWorkbookTest, StyleOneCells) {
  buildSchool();
  M.周数 = 1;
  M.所有课性质 = {QStringLiteral("正课"), QStringLiteral("早自习")};
  // Index 7 is period 1 on day 2. Days run down from row 3 and periods across from column B, so it
  // appears in row 5, column 3.
  M.预设课表[(1 * 5 + 2) * 1] = QStringLiteral("语文");  // period 1, day 2
  M.预设课表[(0 * 5 + 1) * 1] = QString();
  // Index 3 is period 0 on day 3. The rows of lesson types start at row 12, so it appears in row
  // 15, column 2.
  M.课性质[(0 * 5 + 3) * 1] = 1;
  for (ClassRecord& c : M.Classes)
    for (ClassSubjectRecord& s : c.科目) s.TypeSettings.resize(2);
  platform::WorkbookHandOverRecorder rec;
  OutKbSet2(QString());
  ASSERT_TRUE(rec.Last());
  const Workbook& book = *rec.Last();
  EXPECT_EQ(book.SheetNames().mid(0, 3),
            (QStringList{QStringLiteral("课程任务"), QStringLiteral("作息时间"),
                         QStringLiteral("系统设置")}));
  const Worksheet* set = book.Sheet(QStringLiteral("系统设置"));
  // Column A in sheet order; row r is compared with a[r - 1].
  const QStringList a = {QStringLiteral("课表配置文件"),
                         QStringLiteral("学校名字"),
                         QStringLiteral("课表名字"),
                         QStringLiteral("几周一个循环排课"),
                         QStringLiteral("上午节数(含早自习)"),
                         QStringLiteral("下午节数(含晚自习)"),
                         QStringLiteral("课的类型")};
  for (int r = 1; r <= 7; ++r) EXPECT_EQ(set->ValueAt(r, 1).ToText(), a[r - 1]) << r;
  EXPECT_EQ(set->ValueAt(1, 2).ToText(), QStringLiteral("V2.0"));
  EXPECT_EQ(set->ValueAt(4, 2), platform::CellValue(1));
  EXPECT_EQ(set->ValueAt(5, 2), platform::CellValue(4));
  EXPECT_EQ(set->ValueAt(6, 2), platform::CellValue(2));
  EXPECT_EQ(set->ValueAt(7, 2).ToText(), QStringLiteral("正课|早自习"));

  const Worksheet* week = book.Sheet(QStringLiteral("作息时间"));
  EXPECT_EQ(week->ValueAt(1, 1).ToText(), QStringLiteral("作息时间"));
  EXPECT_EQ(week->ValueAt(11, 1).ToText(), QStringLiteral("课性质"));
  EXPECT_EQ(week->ValueAt(2, 2).ToText(), M.Periods[0].名称);
  EXPECT_EQ(week->ValueAt(5, 1).ToText(), M.日期名称[2]);
  // The day names are repeated beside the lesson types: day 2 stands in row 5 among the presets
  // and in row 14 below the heading.
  EXPECT_EQ(week->ValueAt(14, 1).ToText(), M.日期名称[2]);
  EXPECT_EQ(week->ValueAt(5, 3).ToText(), QStringLiteral("语文"));
  EXPECT_TRUE(week->ValueAt(4, 2).IsEmpty());
  EXPECT_EQ(week->ValueAt(3, 2).ToText(), QStringLiteral("自动"));
  EXPECT_EQ(week->ValueAt(15, 2).ToText(), QStringLiteral("早自习"));
  EXPECT_EQ(week->ValueAt(12, 2).ToText(), QStringLiteral("正课"));

  const Worksheet* tasks = book.Sheet(QStringLiteral("课程任务"));
  // Row 1 stays empty, row 2 holds the headings and the tasks start at row 3. Each lesson type
  // adds a count column from F on, so the second type stands in G.
  EXPECT_TRUE(tasks->ValueAt(1, 1).IsEmpty());
  EXPECT_EQ(tasks->ValueAt(2, 1).ToText(), QStringLiteral("教师姓名"));
  EXPECT_EQ(tasks->ValueAt(2, 5).ToText(), QStringLiteral("教室"));
  EXPECT_EQ(tasks->ValueAt(2, 7).ToText(), QStringLiteral("早自习"));
  EXPECT_EQ(tasks->ValueAt(3, 1).ToText(), QStringLiteral("张三"));
  EXPECT_EQ(tasks->ValueAt(3, 2).ToText(), QStringLiteral("高一级"));
  EXPECT_EQ(tasks->ValueAt(3, 3).ToText(), QStringLiteral("1班"));
  EXPECT_EQ(tasks->ValueAt(3, 4).ToText(), QStringLiteral("语文"));
  EXPECT_EQ(tasks->ValueAt(3, 6), platform::CellValue(5));
  // The second entry came from resize and is 0; it is written as a number, not left blank.
  EXPECT_EQ(tasks->ValueAt(3, 7), platform::CellValue(0));
  // The group name stands without brackets here, which is why a V2.0 import cannot tell a teaching
  // group from a subject.
  EXPECT_EQ(tasks->ValueAt(6, 4).ToText(), QStringLiteral("理科组"));
  // The teacher who teaches nothing follows the task rows, alone.
  EXPECT_EQ(tasks->ValueAt(7, 1).ToText(), QStringLiteral("闲人"));
  EXPECT_TRUE(tasks->ValueAt(7, 2).IsEmpty());
  EXPECT_TRUE(tasks->ValueAt(8, 1).IsEmpty());
}

// A Mon–Fri school came back as 星期日…星期四, and a week of nine days as
// one day: the day names of the workbook are read, and a long week is laid
// out so that it reads back.
TEST_F(SettingsWorkbookTest, StyleOneKeepsTheDays) {
  // Days take rows 3 to days + 2 and the heading 课性质 follows, but not before row 11: 9 days put it
  // in row 12 and 12 days in row 15. An empty day name, or one that trims to 课性质 and would pass
  // for the heading, is replaced by 第N天.
  const struct {
    int days;
    QStringList names;
    QStringList expected;
    int typesRow;
  } cases[] = {
      {5,
       {QStringLiteral("星期一"), QStringLiteral("星期二"), QStringLiteral("星期三"),
        QStringLiteral("星期四"), QStringLiteral("星期五")},
       {},
       11},
      {6,
       {QStringLiteral("周一"), QString(), QStringLiteral(" 课性质 "), QStringLiteral("周四"),
        QStringLiteral("周五"), QStringLiteral("周六")},
       {QStringLiteral("周一"), QStringLiteral("第2天"), QStringLiteral("第3天"),
        QStringLiteral("周四"), QStringLiteral("周五"), QStringLiteral("周六")},
       11},
      {9, {}, {}, 12},
      {12, {}, {}, 15},
  };
  for (const auto& c : cases) {
    test::ResetSchool(c.days, 3, 1);
    M.所有课性质 = {QStringLiteral("正课"), QStringLiteral("早自习")};
    M.日期名称 = c.names;
    for (int d = 0; d < c.days && c.names.isEmpty(); ++d)
      M.日期名称.append(QStringLiteral("第%1天").arg(d + 1));
    // The last day's first period holds a preset and another lesson type.
    const int last = c.days - 1;
    // With one week, period 0 on day d has the index d, so last serves as the cell index directly.
    M.预设课表[last] = QStringLiteral("语文");
    M.课性质[last] = 1;
    const qint16 ban = AddClass(QStringLiteral("高一"), QStringLiteral("1"));
    AssignSubjectTeacher(ban, QStringLiteral("张三"), QStringLiteral("语文"));
    // Copied before the import, which overwrites M.日期名称. An empty expected list means that the
    // names must come back as they were.
    const QStringList expected = c.expected.isEmpty() ? M.日期名称 : c.expected;

    platform::WorkbookHandOverRecorder rec;
    OutKbSet2(QString());
    ASSERT_TRUE(rec.Last());
    const Worksheet* week = rec.Last()->Sheet(QStringLiteral("作息时间"));
    EXPECT_EQ(week->ValueAt(c.typesRow, 1).ToText(), QStringLiteral("课性质")) << c.days;
    EXPECT_EQ(week->ValueAt(c.typesRow + c.days, 1).ToText(), expected.last()) << c.days;
    const QString path = save(*rec.Last(), QStringLiteral("days%1.xlsx").arg(c.days));

    ui.calls.clear();
    InPutSet(path);
    EXPECT_TRUE(ui.Messages().isEmpty()) << c.days;
    EXPECT_EQ(M.上课天数, c.days);
    EXPECT_EQ(M.日期名称, expected) << c.days;
    EXPECT_EQ(M.预设课表.value(last), QStringLiteral("语文")) << c.days;
    EXPECT_EQ(M.课性质.value(last), 1) << c.days;
    // The day before must keep type 0; a block read one row off would put the 1 here.
    EXPECT_EQ(M.课性质.value(last - 1), 0) << c.days;
    EXPECT_EQ(teacherOf(QStringLiteral("高一级1班"), QStringLiteral("语文")),
              QStringLiteral("张三"));
  }
}

// The print jobs' waiting window, recorded; it notes whether a message was
// shown while it stood open.
struct ProgressLog {
  QStringList texts;
  // Raised by each window's constructor and lowered by its destructor, so 0 at the end means that
  // each opened window was closed.
  int open = 0;
  int messagesWhileOpen = 0;
};
class LoggedProgress : public PrintProgress {
 public:
  // Remembers how many messages had been shown when the window opened. The log and the front end
  // are borrowed and must outlive the window.
  LoggedProgress(ProgressLog* log, FakeFrontend* ui) : log_(log), ui_(ui), shown_(Count()) {
    ++log_->open;
  }
  ~LoggedProgress() override {
    --log_->open;
    // Messages that arrived between construction and destruction were shown while the window stood
    // open.
    log_->messagesWhileOpen += Count() - shown_;
  }
  void SetText(const QString& text) override { log_->texts << text; }

 private:
  int Count() const { return int(ui_->Messages().size()); }
  ProgressLog* log_;
  // Has to be declared before shown_: members are initialised in declaration order, and shown_ is
  // filled by Count(), which reads ui_.
  FakeFrontend* ui_;
  int shown_;
};

TEST_F(SettingsWorkbookTest, TheImportShowsTheWaitingWindow) {
  ProgressLog log;
  // The factory holds references to log, a local of this test, so the previous one has to be put
  // back before the test ends.
  const PrintProgressFactory previous =
      SetPrintProgressFactory([&](const QString& ShowTxt) -> std::unique_ptr<PrintProgress> {
        // The prefix tells the text a window was opened with from those set later through SetText.
        log.texts << QStringLiteral("open ") + ShowTxt;
        return std::make_unique<LoggedProgress>(&log, &ui);
      });
  buildSchool();
  // The export runs first, with the factory already in place. As the first entry must be the
  // import's opening line, the export may not log a window of its own.
  InPutSet(exported(2));
  EXPECT_TRUE(ui.Messages().isEmpty());
  ASSERT_FALSE(log.texts.isEmpty());
  EXPECT_EQ(log.texts.first(), QStringLiteral("open 请稍候，正在从课表配置文件中导入..."));
  EXPECT_TRUE(log.texts.contains(QStringLiteral("正在导入高一级1班……")));
  EXPECT_TRUE(log.texts.contains(QStringLiteral("正在设置高一级……")));
  EXPECT_EQ(log.open, 0);

  // A failing import closes the window before it says why.
  log = {};
  Workbook book(1);
  Worksheet* ws = v3Head(book, 5, 4, 3, QString());
  putRow(ws, 9, {QStringLiteral("高一"), {}, -3});
  InPutSet(save(book));
  EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("Ok|导入文件有错，请核对！13")});
  EXPECT_EQ(log.texts.value(0), QStringLiteral("open 请稍候，正在从课表配置文件中导入..."));
  EXPECT_EQ(log.open, 0);
  // The message was shown, as checked above, but after the window's destructor had counted;
  // otherwise this would be 1.
  EXPECT_EQ(log.messagesWhileOpen, 0);
  SetPrintProgressFactory(previous);
}

// One cell far out (XFD32767) made the reading walk every column of every
// row: minutes and gigabytes. Formats alone no longer count, and a value
// block too large to read is refused, the school kept.
TEST_F(SettingsWorkbookTest, FarCellsAreBoundedOrRefused) {
  buildSchool();
  M.CurrentFile = QStringLiteral("/tmp/old.ykb");
  const QList<ClassRecord> classes = M.Classes;
  InPutSet(QStringLiteral(ZU_TEST_DATA "/workbook/settings-far-cell.xlsx"));
  ASSERT_EQ(ui.Messages().size(), 1);
  EXPECT_TRUE(ui.Messages()[0].startsWith(QStringLiteral("Ok|导入文件有错，请核对！7\n")))
      << ui.Messages()[0].toStdString();
  // The message names the block that would have to be read, from A1 to the far cell, so the user
  // can find it.
  EXPECT_TRUE(ui.Messages()[0].contains(QStringLiteral("A1:XFD32767")));
  EXPECT_EQ(M.Classes.size(), classes.size());
  EXPECT_EQ(M.日课时, 6);
  EXPECT_EQ(M.CurrentFile, QStringLiteral("/tmp/old.ykb"));

  // Column 16384 is XFD, the last one of an xlsx sheet. A single value in row 32767 there
  // stretches the block to over 536 million cells, while a bold font without a value must not
  // stretch it.
  const struct {
    const char* name;
    std::function<void(Workbook&)> far;
    bool refused;
  } cases[] = {
      {"V3.0, a format far out",
       [](Workbook& b) {
         b.Sheet(QStringLiteral("系统设置"))->Cells(32767, 16384).Font().SetBold(true);
       },
       false},
      {"V2.0 tasks, a format far out",
       [](Workbook& b) {
         b.Sheet(QStringLiteral("课程任务"))->Cells(32767, 16384).Font().SetBold(true);
       },
       false},
      {"V2.0 tasks, a value far out",
       [](Workbook& b) { b.Sheet(QStringLiteral("课程任务"))->Cells(32767, 16384).SetValue(1); },
       true},
      {"V2.0 week, a value far out",
       [](Workbook& b) { b.Sheet(QStringLiteral("作息时间"))->Cells(30000, 16000).SetValue(1); },
       true},
  };
  for (const auto& c : cases) {
    buildSchool();
    M.CurrentFile = QStringLiteral("/tmp/old.ykb");
    platform::WorkbookHandOverRecorder rec;
    // The case name also chooses the exporter: names beginning with V2.0 get the three-sheet
    // workbook, the others the V3.0 one. A renamed case must keep its prefix, or its far cell is
    // set on a sheet that is not there.
    if (QString::fromUtf8(c.name).startsWith(QStringLiteral("V2.0")))
      OutKbSet2(QString());
    else
      OutKbSet(QString());
    ASSERT_TRUE(rec.Last());
    c.far(*rec.Last());
    const QString path = save(*rec.Last(), QStringLiteral("far.xlsx"));
    test::ResetSchool(5, 4, 1);
    M.CurrentFile = QStringLiteral("/tmp/old.ykb");
    ui.calls.clear();
    InPutSet(path);
    if (c.refused) {
      ASSERT_EQ(ui.Messages().size(), 1) << c.name;
      EXPECT_TRUE(ui.Messages()[0].startsWith(QStringLiteral("Ok|导入文件有错，请核对！7\n")))
          << c.name;
      // Four periods are those of the reset school, which was kept; six are those of the exported
      // school, which came in.
      EXPECT_EQ(M.日课时, 4) << c.name;
    } else {
      EXPECT_TRUE(ui.Messages().isEmpty()) << c.name;
      EXPECT_EQ(M.日课时, 6) << c.name;
      EXPECT_EQ(teacherOf(QStringLiteral("高一级1班"), QStringLiteral("语文")),
                QStringLiteral("张三"))
          << c.name;
    }
  }
}

// Names the school cannot store gave one anonymous box per operation and
// dropped the entry without a word: now one message at the end names the
// sheet, cell and text of each.
TEST_F(SettingsWorkbookTest, RefusedNamesAreListedOnce) {
  const struct {
    const char* name;
    std::function<void(Workbook&)> make;
    // Each entry is split at its blanks into three parts, so neither the sheet name nor the
    // refused text may contain a blank.
    QStringList cells;  // "sheet cell text", in the order met
    std::function<void()> storableCameIn;
  } cases[] = {
      {"grade and class table",
       [](Workbook& b) {
         Worksheet* ws = v3Head(b, 5, 4, 3, QString());
         // The refused heading D7 is listed after the teacher in C9, so it is met while the class
         // row is read. It serves both the grade row and the class row but must be listed once.
         putRow(ws, 7, {{}, {}, QStringLiteral("语文"), QStringLiteral("数|学")});
         putRow(ws, 8, {QStringLiteral("高一"), {}, 5, 4});
         putRow(ws, 9,
                {QStringLiteral("高一"), QStringLiteral("1"), QStringLiteral("张三,李四"),
                 QStringLiteral("王五")});
         putRow(ws, 10, {QStringLiteral("高,二"), QStringLiteral("1"), QStringLiteral("赵六")});
         // A control character is refused like the two separators, and the message shows it as
         // \x01 so that it can be seen.
         putRow(ws, 11, {QStringLiteral("高一"), QStringLiteral("2\x01"), QStringLiteral("赵六")});
       },
       {QStringLiteral("系统设置 C9 张三,李四"), QStringLiteral("系统设置 D7 数|学"),
        QStringLiteral("系统设置 A10 高,二"), QStringLiteral("系统设置 B11 2\\x01")},
       [] {
         // The class row came in; its refused teacher gave it no course.
         EXPECT_EQ(M.Classes.size(), 1);
         EXPECT_EQ(teacherOf(QStringLiteral("高一级1班"), QStringLiteral("语文")),
                   QStringLiteral("<none>"));
         EXPECT_LT(FindGrade(QStringLiteral("高,二")), 0);
       }},
      {"teacher and hours table",
       [](Workbook& b) {
         Worksheet* ws = v3Head(b, 5, 4, 3, QStringLiteral("2"));
         putRow(ws, 7, {{}, QStringLiteral("语文")});
         putRow(ws, 8, {QStringLiteral("高一(1)"), QStringLiteral("张三,李四"), 5});
         // The label is refused as a whole, so the row creates no class and 高一级1班 from the row
         // above remains the only one.
         putRow(ws, 9, {QStringLiteral("高一|2"), QStringLiteral("王五"), 5});
       },
       {QStringLiteral("系统设置 B8 张三,李四"), QStringLiteral("系统设置 A9 高一|2")},
       [] {
         EXPECT_EQ(M.Classes.size(), 1);
         EXPECT_GE(FindClass(QStringLiteral("高一级1班")), 0);
       }},
      {"V2.0 sheets",
       [](Workbook& b) {
         Worksheet* set = b.Add();
         set->SetName(QStringLiteral("系统设置"));
         putRow(set, 1, {QStringLiteral("课表配置文件"), QStringLiteral("V2.0")});
         putRow(set, 4, {{}, 1});
         putRow(set, 5, {{}, 2});
         putRow(set, 7, {{}, QStringLiteral("正课")});
         Worksheet* week = b.Add();
         week->SetName(QStringLiteral("作息时间"));
         // The day still counts when its name is refused, and it gets the name 第1天 instead.
         putRow(week, 3, {QStringLiteral("周一,上")});
         putRow(week, 11, {QStringLiteral("课性质")});
         Worksheet* tasks = b.Add();
         tasks->SetName(QStringLiteral("课程任务"));
         putRow(tasks, 3,
                {QStringLiteral("张三,李四"), QStringLiteral("高一"), QStringLiteral("1"),
                 QStringLiteral("语文"), QStringLiteral("机房|2"), 5});
         putRow(tasks, 4,
                {QStringLiteral("王五"), QStringLiteral("高一"), QStringLiteral("1"),
                 QStringLiteral("数,学")});
       },
       {QStringLiteral("作息时间 A3 周一,上"), QStringLiteral("课程任务 A3 张三,李四"),
        QStringLiteral("课程任务 E3 机房|2"), QStringLiteral("课程任务 D4 数,学")},
       [] {
         // In V2.0 a refused teacher leaves the task standing: the class keeps the subject with
         // its 5 lessons and an empty teacher. In the grade and class table above, the subject is
         // left out instead.
         EXPECT_EQ(teacherOf(QStringLiteral("高一级1班"), QStringLiteral("语文")), QString());
         EXPECT_EQ(lessons(QStringLiteral("高一级1班"), QStringLiteral("语文")), 5);
         EXPECT_EQ(M.日期名称, QStringList{QStringLiteral("第1天")});
         EXPECT_LT(FindRoom(QStringLiteral("机房|2")), 0);
         EXPECT_LT(FindGroup(QStringLiteral("数,学")), 0);
       }},
  };
  for (const auto& c : cases) {
    test::ResetSchool(5, 4, 1);
    ui.calls.clear();
    Workbook book(1);
    c.make(book);
    InPutSet(save(book));
    ASSERT_EQ(ui.Messages().size(), 1) << c.name << ui.Messages().join(u'\n').toStdString();
    // The first line is the common heading and each further line is one refused cell.
    const QStringList lines = ui.Messages()[0].split(u'\n');
    EXPECT_EQ(lines.value(0),
              QStringLiteral("Ok|下列单元格中的名称含有“|”、“,”或控制字符，没有导入："))
        << c.name;
    QStringList expected;
    for (const QString& cell : c.cells) {
      const QStringList p = cell.split(u' ');
      // Passing the three texts in one arg call replaces the markers in a single pass, so a
      // percent sign in a name would not be taken for a marker.
      expected << QStringLiteral("工作表“%1”%2：%3").arg(p[0], p[1], p[2]);
    }
    // Compared as a whole list, so a missing, repeated or reordered line fails.
    EXPECT_EQ(lines.mid(1), expected) << c.name;
    // What was storable came in.
    SCOPED_TRACE(c.name);
    c.storableCameIn();
  }
}

}  // namespace
}  // namespace zu
