// Timetable files written by hand, element by element and cell by cell, read
// field by field: a name or an order that the writer and the reader got
// wrong together shows here.

#include <QFile>

#include "FilesFixture.h"
#include "files/FileWindow.h"
#include "files/XmlTimetable.h"
#include "model/School.h"
#include "platform/Workbook.h"
#include "support/TinySchool.h"

namespace zu::test {
namespace {

using platform::CellValue;
using platform::Workbook;
using platform::Worksheet;

using Codes = QList<qint16>;

const QString CrLf = QStringLiteral("\r\n");

QString HandWrittenPath() {
  return QStringLiteral(ZU_TEST_DATA) + QStringLiteral("/files/hand_written.ykb");
}

Codes Numbers(std::initializer_list<int> list) {
  Codes out;
  for (int v : list) out.append(qint16(v));
  return out;
}

// One field of every lesson type of a subject or template.
template <class T>
QList<T> PerType(const QList<LessonTypeSettings>& s, T LessonTypeSettings::*field) {
  // Keeps the order of the lesson types, 正课 then 早自习 in this school, so {3, 1} means 3 for the
  // first and 1 for the second. A missing or surplus type fails the comparison too.
  QList<T> out;
  for (const LessonTypeSettings& t : s) out.append(t.*field);
  return out;
}

// What one cell of a class timetable should hold; "" stands for an empty field, which Qt compares
// equal to a null string. The lists below are positional, so the order of the members matters.
struct Cell {
  const char* course;
  const char* teacher;
  const char* preset;
  const char* room;
  int doubled;
};

// Expects the whole timetable of class `ban` in cell order. With 3 days, 2 periods and 2 weeks,
// cell = (period * 3 + day) * 2 + week, 12 in all: the second period of the first day in the
// second week is (1 * 3 + 0) * 2 + 1 = 7.
void ExpectCells(qint16 ban, const QList<Cell>& want) {
  const QList<CellRecord>& cells = M.Classes[ban].课表;
  ASSERT_EQ(cells.size(), want.size());
  for (qsizetype m = 0; m < want.size(); ++m) {
    SCOPED_TRACE(testing::Message() << "class " << ban << " cell " << m);
    EXPECT_EQ(cells[m].课程, QString::fromUtf8(want[m].course));
    EXPECT_EQ(cells[m].教师, QString::fromUtf8(want[m].teacher));
    EXPECT_EQ(cells[m].预设, QString::fromUtf8(want[m].preset));
    EXPECT_EQ(cells[m].教室, QString::fromUtf8(want[m].room));
    EXPECT_EQ(cells[m].连堂, want[m].doubled);
    EXPECT_EQ(cells[m].OwnerClass, ban);
  }
}

// What both files say alike of the settings of the hand-written school.
void ExpectSharedSettings() {
  EXPECT_EQ(M.学校名, QStringLiteral("手写中学"));
  EXPECT_EQ(M.课表名, QStringLiteral("手写课表"));
  EXPECT_EQ(M.所有课性质, QStringList({"正课", "早自习"}));
  EXPECT_EQ(M.课时名, QStringList({"上午", "下午"}));
  EXPECT_EQ(M.科目性质, QStringList({"待定", "主科", "副科"}));
  // A flag that the workbook writes as true is held as -1, and false as 0. The same goes for 连堂 of
  // the periods, 是否科目 and 锁定 below.
  EXPECT_EQ(M.课表简化, -1);
  EXPECT_EQ(M.日课时, 2);
  EXPECT_EQ(M.周数, 2);
  EXPECT_EQ(M.上课天数, 3);
  // Highest indexes, not counts: 3 days * 2 periods * 2 weeks make 12 cells, ending at 11, and the
  // 6 slots without the weeks end at 5.
  EXPECT_EQ(M.LastCell, 11);
  EXPECT_EQ(M.LastSlot, 5);
  EXPECT_EQ(M.学校ID, 42);
  // 6|4|3|2|1|0|0|1: the maxima a day, regular a day, mornings, afternoons,
  // then the minima; in memory each maximum is followed by its minimum.
  const std::array<qint16, 8> limits{6, 1, 4, 0, 3, 0, 2, 1};
  EXPECT_EQ(M.极限参数, limits);
  EXPECT_EQ(M.排课选项, QStringLiteral("1|0|2"));
  EXPECT_EQ(M.SchedulingOptions[0], 1);
  EXPECT_EQ(M.SchedulingOptions[1], 0);
  EXPECT_EQ(M.SchedulingOptions[2], 2);
  EXPECT_EQ(M.SchedulingOptions[3], 5);  // beyond the text: as before
  // One value per cell, following 性质 of the period: cells 0 to 5 are the first period over 3 days
  // and 2 weeks, with 1, and cells 6 to 11 the second, with 0.
  EXPECT_EQ(M.课性质, Numbers({1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}));

  ASSERT_EQ(M.Periods.size(), 2);
  const PeriodRecord& p0 = M.Periods[0];
  EXPECT_EQ(p0.名称, QStringLiteral("第一节"));
  EXPECT_EQ(p0.连堂, 0);
  EXPECT_EQ(p0.性质, 1);
  EXPECT_EQ(p0.类型, 0);
  EXPECT_EQ(p0.上课时间, 480);
  EXPECT_EQ(p0.下课时间, 525);
  const PeriodRecord& p1 = M.Periods[1];
  EXPECT_EQ(p1.名称, QStringLiteral("第二节"));
  EXPECT_EQ(p1.连堂, -1);
  EXPECT_EQ(p1.性质, 0);
  EXPECT_EQ(p1.类型, 1);
  EXPECT_EQ(p1.上课时间, 840);
  EXPECT_EQ(p1.下课时间, 885);

  ASSERT_EQ(M.Groups.size(), 2);
  const GroupRecord& g0 = M.Groups[0];
  EXPECT_EQ(g0.名称, QStringLiteral("语文"));
  EXPECT_EQ(g0.Template.名称, QStringLiteral("语文"));
  EXPECT_EQ(g0.组长, QStringLiteral("张老师"));
  EXPECT_EQ(g0.拼音码, QStringLiteral("yw"));
  EXPECT_EQ(g0.Template.主科, 1);
  EXPECT_EQ(g0.是否科目, -1);
  // One part per slot, so 6 parts and 5 bars; the 1 stands in slot 0, the first period of the
  // first day.
  EXPECT_EQ(g0.特殊情况, QStringLiteral("1|||||"));
  const GroupRecord& g1 = M.Groups[1];
  EXPECT_EQ(g1.名称, QStringLiteral("行政"));
  EXPECT_EQ(g1.组长, QString());
  EXPECT_EQ(g1.拼音码, QStringLiteral("xz"));
  EXPECT_EQ(g1.Template.主科, 0);
  EXPECT_EQ(g1.是否科目, 0);
  EXPECT_EQ(g1.特殊情况, QString());

  ASSERT_EQ(M.Grades.size(), 2);
  EXPECT_EQ(M.Grades[0].名称, QStringLiteral("初一级"));
  // The full-width stop belongs to the expected text. The workbook writes 初一 without it in the
  // grade row and the row of the first class, and with it in the row of the second class; all must
  // end up in this one form.
  EXPECT_EQ(M.Grades[0].简称, QStringLiteral("初一．"));
  EXPECT_EQ(M.Grades[1].名称, QStringLiteral("初二级"));

  ASSERT_EQ(M.Rooms.size(), 2);
  EXPECT_EQ(M.Rooms[0].名称, QStringLiteral("一号楼"));
  EXPECT_EQ(M.Rooms[0].拼音码, QStringLiteral("yhl"));
  EXPECT_EQ(M.Rooms[0].特殊情况, QStringLiteral("||1|||"));
  EXPECT_EQ(M.Rooms[0].班数, 2);
  EXPECT_EQ(M.Rooms[1].名称, QStringLiteral("操场"));
  EXPECT_EQ(M.Rooms[1].拼音码, QStringLiteral("cc"));
  EXPECT_EQ(M.Rooms[1].特殊情况, QString());
  EXPECT_EQ(M.Rooms[1].班数, 0);
}

// The classes, their subjects' names, teachers, rooms, lessons, doubles and
// requirement codes, their cells, and the teachers, as both files say them.
void ExpectSharedPeople() {
  ASSERT_EQ(M.Classes.size(), 2);
  const ClassRecord& c0 = M.Classes[0];
  EXPECT_EQ(c0.班名, QStringLiteral("1班"));
  EXPECT_EQ(c0.年级名, QStringLiteral("初一级"));
  EXPECT_EQ(c0.班名简, QStringLiteral("一"));
  EXPECT_EQ(c0.年级名简, QStringLiteral("初一．"));
  EXPECT_EQ(c0.班主任, QStringLiteral(" "));  // blanks are a text like any other
  EXPECT_EQ(c0.默认预设课表, 0);
  EXPECT_EQ(c0.锁定, -1);
  ASSERT_EQ(c0.科目.size(), 2);
  const ClassSubjectRecord& s0 = c0.科目[0];
  EXPECT_EQ(s0.名称, QStringLiteral("语文"));
  EXPECT_EQ(s0.教师, QStringLiteral("张老师"));
  EXPECT_EQ(s0.教室, QStringLiteral("一号楼"));
  EXPECT_EQ(s0.特殊, Numbers({1, 0, 0, 0, 8, 0}));
  EXPECT_EQ(PerType(s0.TypeSettings, &LessonTypeSettings::课时), Numbers({3, 1}));
  EXPECT_EQ(PerType(s0.TypeSettings, &LessonTypeSettings::连堂), Numbers({1, 0}));
  const ClassSubjectRecord& s1 = c0.科目[1];
  EXPECT_EQ(s1.名称, QStringLiteral("数学"));
  EXPECT_EQ(s1.教师, QStringLiteral("李老师"));
  EXPECT_EQ(s1.教室, QString());
  EXPECT_EQ(s1.特殊, Numbers({0, 0, 0, 0, 0, 0}));
  // The workbook gives a lone 2 here, so the lesson type it does not mention gets 0. Its blank 连堂
  // and requirement cells likewise become zeros in full-length lists, not empty lists.
  EXPECT_EQ(PerType(s1.TypeSettings, &LessonTypeSettings::课时), Numbers({2, 0}));
  EXPECT_EQ(PerType(s1.TypeSettings, &LessonTypeSettings::连堂), Numbers({0, 0}));

  const ClassRecord& c1 = M.Classes[1];
  EXPECT_EQ(c1.班名, QStringLiteral("2班"));
  EXPECT_EQ(c1.年级名, QStringLiteral("初一级"));
  EXPECT_EQ(c1.班名简, QStringLiteral("二"));
  EXPECT_EQ(c1.年级名简, QStringLiteral("初一．"));
  EXPECT_EQ(c1.班主任, QStringLiteral("王老师"));
  EXPECT_EQ(c1.默认预设课表, -1);
  EXPECT_EQ(c1.锁定, 0);
  ASSERT_EQ(c1.科目.size(), 1);
  const ClassSubjectRecord& pe = c1.科目[0];
  EXPECT_EQ(pe.名称, QStringLiteral("体育"));
  EXPECT_EQ(pe.教师, QStringLiteral("王老师"));
  EXPECT_EQ(pe.教室, QStringLiteral("操场"));
  EXPECT_EQ(pe.特殊, Numbers({0, 0, 9, 0, 0, 0}));
  EXPECT_EQ(PerType(pe.TypeSettings, &LessonTypeSettings::课时), Numbers({2, 0}));

  // At least three, since the XML file brings a fourth teacher, 赵老师, and the workbook does not.
  // Each test checks its exact count itself.
  ASSERT_GE(M.Teachers.size(), 3);
  const TeacherRecord& t0 = M.Teachers[0];
  EXPECT_EQ(t0.姓名, QStringLiteral("张老师"));
  EXPECT_EQ(t0.拼音码, QStringLiteral("zls"));
  EXPECT_EQ(t0.性别, 1);
  EXPECT_EQ(t0.锁定, 0);
  EXPECT_EQ(t0.所属组, QStringLiteral("语文"));
  EXPECT_EQ(t0.特殊情况, QStringLiteral("|1||||"));
  // The index of the class taught in each cell, or -1 when free: here class 0 in cells 0 and 1,
  // the first slot in both weeks.
  EXPECT_EQ(t0.课表, Numbers({0, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
  const TeacherRecord& t1 = M.Teachers[1];
  EXPECT_EQ(t1.姓名, QStringLiteral("李老师"));
  EXPECT_EQ(t1.拼音码, QStringLiteral("lls"));
  EXPECT_EQ(t1.性别, 2);
  EXPECT_EQ(t1.锁定, -1);
  EXPECT_EQ(t1.所属组, QStringLiteral("数学|行政"));
  EXPECT_EQ(t1.特殊情况, QString());
  EXPECT_EQ(t1.课表, Numbers({-1, -1, 0, -1, -1, -1, 0, -1, -1, -1, -1, -1}));
  // The 课表 of 王老师 is left to the XML test, because it depends on the combined course in cells 4
  // and 5, which the workbook's grids do not hold.
  const TeacherRecord& t2 = M.Teachers[2];
  EXPECT_EQ(t2.姓名, QStringLiteral("王老师"));
  EXPECT_EQ(t2.拼音码, QStringLiteral("wls"));
  EXPECT_EQ(t2.性别, 0);
  EXPECT_EQ(t2.锁定, 0);
  EXPECT_EQ(t2.所属组, QString());
  EXPECT_EQ(t2.特殊情况, QStringLiteral("李老师|||||"));
}

class GoldenFilesTest : public FilesTest {};

TEST_F(GoldenFilesTest, HandWrittenXmlFileReadsEveryField) {
  // A different school is open before; the file replaces every field it holds.
  ResetSchool(7, 7, 1);
  // The school before has 7 days, 7 periods and 3 classes, more than the file has, so classes or
  // cells that were left standing would show in the sizes checked later.
  for (const char* c : {"1班", "2班", "3班"})
    AddTinyClass(QStringLiteral("高一级"), QString::fromUtf8(c));
  M.学校名 = QStringLiteral("别的学校");
  // The option text 1|0|2 has three parts. This marks the fourth entry, which must come through
  // the opening unchanged; ExpectSharedSettings relies on the 5.
  M.SchedulingOptions[3] = 5;
  ASSERT_EQ(OpenXML(HandWrittenPath()), XmlOpenResult::Opened);

  ExpectSharedSettings();
  EXPECT_EQ(M.日期名称, QStringList({"周一", "周二", "周三"}));
  EXPECT_EQ(M.极简, 0);  // two lesson types: set afresh by the repair
  EXPECT_EQ(M.有效天数, 3);
  EXPECT_EQ(M.正课节数, 1);
  EXPECT_EQ(M.排课方式, 3);
  EXPECT_EQ(M.自动帮助, 0);
  EXPECT_EQ(M.打印选项, QStringLiteral("101"));
  EXPECT_EQ(M.课表页眉, QStringLiteral("页眉一") + CrLf + QStringLiteral("页眉二"));
  EXPECT_EQ(M.课表页脚, QStringLiteral("页脚"));
  EXPECT_EQ(M.每排课表, 2);
  EXPECT_EQ(M.开启ID, -1);
  EXPECT_EQ(M.批量命令, QStringLiteral("  "));
  EXPECT_EQ(M.密码, QString());
  // Presets: a subject name in the school-wide list reads as "自动".
  QStringList presets(12, QStringLiteral("自动"));
  presets[3] = presets[11] = QString();
  EXPECT_EQ(M.预设课表, presets);

  // Row 0 of the limit tables stays as read; the rows after are raised.
  const LimitTables& t = M.最值;
  EXPECT_EQ(Numbers({t.日[0], t.上午[0], t.下午[0], t.连堂[0], t.间隔[0]}),
            Numbers({0, 0, 0, 0, 3}));
  EXPECT_EQ(Numbers({t.日[1], t.上午[1], t.下午[1], t.连堂[1]}), Numbers({5, 4, 3, 2}));
  EXPECT_EQ(t.日[2], 20);
  EXPECT_EQ(t.连堂[40], 30);

  const GroupRecord& g0 = M.Groups[0];
  EXPECT_EQ(g0.Template.特殊, Numbers({0, 2, 0, 0, 0, 9}));
  const QList<LessonTypeSettings>& gs = g0.Template.TypeSettings;
  EXPECT_EQ(PerType(gs, &LessonTypeSettings::课时), Numbers({4, 1}));
  EXPECT_EQ(PerType(gs, &LessonTypeSettings::课时分布), QStringList({"2|2", "1"}));
  EXPECT_EQ(PerType(gs, &LessonTypeSettings::连堂), Numbers({1, 0}));
  EXPECT_EQ(PerType(gs, &LessonTypeSettings::尽量排), Numbers({-1, 0}));
  EXPECT_EQ(PerType(gs, &LessonTypeSettings::分组), QStringList({"2/2", ""}));
  EXPECT_EQ(PerType(gs, &LessonTypeSettings::折算), Numbers({100, 80}));
  EXPECT_EQ(PerType(gs, &LessonTypeSettings::日最大课时), Numbers({2, 1}));
  EXPECT_EQ(PerType(gs, &LessonTypeSettings::间隔天数), Numbers({1, 0}));
  EXPECT_EQ(PerType(gs, &LessonTypeSettings::上午最大课时数), Numbers({2, 1}));
  EXPECT_EQ(PerType(gs, &LessonTypeSettings::下午最大课时数), Numbers({1, 1}));
  EXPECT_EQ(M.Groups[1].Template.特殊, Numbers({0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(PerType(M.Groups[1].Template.TypeSettings, &LessonTypeSettings::折算),
            Numbers({100, 100}));

  ASSERT_EQ(M.SpecialCourses.size(), 1);
  const SpecialCourseRecord& course = M.SpecialCourses[0];
  // Indexed by slot, not by cell. The 1 in slot 2, with 周 at -1 for both weeks, gives cells 2 * 2
  // + 0 = 4 and 2 * 2 + 1 = 5 in the timetables below.
  EXPECT_EQ(course.课表, Numbers({0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(course.课程, QStringLiteral("体育"));
  EXPECT_EQ(course.周, -1);
  EXPECT_EQ(course.教师, QStringList({"王老师", "赵老师"}));
  EXPECT_EQ(course.班级, QStringList({"初一级1班", "初一级2班"}));

  EXPECT_EQ(M.Grades[0].ID, 2);
  EXPECT_EQ(M.Grades[1].简称, QStringLiteral("初.二"));
  EXPECT_EQ(M.Grades[1].ID, 3);  // numbered by the repair

  ExpectSharedPeople();
  EXPECT_EQ(M.Classes[0].ID, 7);
  EXPECT_EQ(M.Classes[1].ID, 8);
  const QList<LessonTypeSettings>& ss = M.Classes[0].科目[0].TypeSettings;
  EXPECT_EQ(PerType(ss, &LessonTypeSettings::课时分布), QStringList({"2|1", "1"}));
  EXPECT_EQ(PerType(ss, &LessonTypeSettings::尽量排), Numbers({0, -1}));
  EXPECT_EQ(PerType(ss, &LessonTypeSettings::分组), QStringList({"1/2", ""}));
  EXPECT_EQ(PerType(ss, &LessonTypeSettings::折算), Numbers({100, 50}));
  EXPECT_EQ(PerType(ss, &LessonTypeSettings::日最大课时), Numbers({2, 1}));
  EXPECT_EQ(PerType(ss, &LessonTypeSettings::间隔天数), Numbers({1, 0}));
  EXPECT_EQ(PerType(ss, &LessonTypeSettings::上午最大课时数), Numbers({1, 1}));
  EXPECT_EQ(PerType(ss, &LessonTypeSettings::下午最大课时数), Numbers({2, 0}));

  // Cells 4 and 5 come from the combined course and name both its teachers, joined by a blank. A
  // room belongs to the single cell: 一号楼 stands in cell 0 but not in cell 1, though the lesson is
  // the same.
  ExpectCells(0, {{"语文", "张老师", "", "一号楼", 1},
                  {"语文", "张老师", "", "", 0},
                  {"数学", "李老师", "自动", "", 0},
                  {"", "", "", "", 0},
                  {"体育", "王老师 赵老师", "", "操场", 0},
                  {"体育", "王老师 赵老师", "", "操场", 0},
                  {"数学", "李老师", "", "", 2},
                  {"", "", "", "", 0},
                  {"", "", "", "", 0},
                  {"", "", "", "", 0},
                  {"", "", "", "", 0},
                  {"", "", "语文", "", 0}});
  ExpectCells(1, {{"", "", "自动", "", 0},
                  {"", "", "自动", "", 0},
                  {"", "", "", "", 0},
                  {"", "", "", "", 0},
                  {"体育", "王老师 赵老师", "体育", "操场", 0},
                  {"体育", "王老师 赵老师", "体育", "操场", 0},
                  {"", "", "", "", 0},
                  {"体育", "王老师", "自动", "操场", 0},
                  {"", "", "", "", 0},
                  {"", "", "", "", 0},
                  {"", "", "", "", 0},
                  {"", "", "", "", 0}});
  const QList<CellRecord>& k0 = M.Classes[0].课表;
  // Locks belong to single cells too: cell 0 is locked while the same slot in the second week,
  // cell 1, is not. The combined lesson in cell 4 has 特殊 1, the ordinary one in cell 0 has 0.
  EXPECT_EQ(Numbers({k0[0].锁定, k0[1].锁定, k0[4].锁定, k0[4].特殊, k0[0].特殊}),
            Numbers({-1, 0, -1, 1, 0}));

  ASSERT_EQ(M.Teachers.size(), 4);
  EXPECT_EQ(M.Teachers[0].ID, 3);
  EXPECT_EQ(M.Teachers[1].ID, 4);
  EXPECT_EQ(M.Teachers[2].ID, 10);  // numbered by the repair
  // In cells 4 and 5 the 0 goes with 大课 1 in the next check and marks the combined course, not
  // class 0 alone. In cell 7 the 1 is the index of 2班.
  EXPECT_EQ(M.Teachers[2].课表, Numbers({-1, -1, -1, -1, 0, 0, -1, 1, -1, -1, -1, -1}));
  EXPECT_EQ(M.Teachers[2].大课, Numbers({0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0}));
  const TeacherRecord& t3 = M.Teachers[3];
  EXPECT_EQ(t3.姓名, QStringLiteral("赵老师"));
  EXPECT_EQ(t3.ID, 9);
  EXPECT_EQ(t3.拼音码, QStringLiteral("zhls"));
  EXPECT_EQ(t3.大课, Numbers({0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0}));
  // The parentheses matter: Codes(12, 0) is twelve zeros, whereas braces would make a list of the
  // two numbers 12 and 0.
  EXPECT_EQ(M.Teachers[0].大课, Codes(12, 0));
}

// The workbook of the same school, cell by cell from its sheet layout.
void HandWrittenWorkbook(Workbook& book) {
  // Puts rows on a sheet from row `first` down, beginning in column 1; the sheet counts from 1,
  // the lists from 0. An empty value writes nothing but still takes its column, so `none` keeps
  // later values in place, and blanks at the end of a row can be left out.
  auto rows = [](Worksheet* ws, int first, std::initializer_list<QList<CellValue>> list) {
    int r = first;
    for (const QList<CellValue>& row : list) {
      for (int c = 0; c < row.size(); ++c)
        if (!row[c].IsEmpty()) ws->PutValue(r, c + 1, row[c]);
      ++r;
    }
  };
  // The settings and the people go on sheets 1 and 2 of the book passed in, so the caller must
  // create it with at least two sheets.
  Worksheet* s = book.Sheet(1);
  s->SetName(QStringLiteral("系统设置"));
  const CellValue none;
  // Row 16 has a third value, 111 in column C, which the test expects to be ignored. The preset
  // row near the end has 12 parts, one per cell: the double comma leaves cell 3 empty and the
  // closing comma cell 11.
  rows(s, 1,
       {{"课表专用文件,请别去乱修改，否则可能系统无法读出这个文件。"},
        {"V2.0"},
        {"属性", "值"},
        {"学校名字", "手写中学"},
        {"课表名字", "手写课表"},
        {"课的性质", "正课,早自习"},
        {"课的时间分类", "上午,下午"},
        {"科目的性质", "待定,主科,副科"},
        {"课表中使用简化名称", true},
        {"日课时数", 2},
        {"循环排课的周数", 2},
        {"周上课天数", 3},
        {"从星期几开始上课"},
        {"学校ID", 42},
        {"极限参数", "6|4|3|2|1|0|0|1"},
        {"排课选项", "1|0|2", "111"},
        {"课时名称", "连堂标志", "课性质", "课类型", "上课时间", "下课时间"},
        {"第一节", false, 1, 0, 480, 525},
        {"第二节", true, 0, 1, 840, 885},
        {"教师组名", "组长", "拼音码", "是否主科", "科目/组", "特殊情况"},
        {"语文", "张老师", "yw", 1, true, "1|||||"},
        {"行政", none, "xz", 0, false},
        {"年级名", "年级简称"},
        {"初一级", "初一"},
        {"初二级", "初二．"},
        {"教室名", "拼音码", "特殊情况", "能容纳的班数"},
        {"一号楼", "yhl", "||1|||", 2},
        {"操场", "cc", none, 0},
        {"默认预设课表", "语文,自动,自动,,自动,自动,自动,自动,自动,自动,自动,",
         "1,1,1,1,1,1,0,0,0,0,0,0"},
        {"结束"}});

  Worksheet* p = book.Sheet(2);
  p->SetName(QStringLiteral("教师表"));
  // Three tables share this sheet, each under a title row and a row of column names. Courses refer
  // to their class by grade and class name run together, and list lessons and doubles per lesson
  // type, separated by commas.
  rows(p, 1,
       {{"所有班级"},
        {"年级名", "班名", "年级简称", "班简称", "班主任", "是否使用默认预设课", "锁定"},
        {"初一级", "1班", "初一", "一", " ", false, true},
        {"初一级", "2班", "初一．", "二", "王老师", true, false},
        {"全体教师"},
        {"教师名", "拼音码", "性别", "锁定", "所属组", "特殊情况", "课表"},
        {"张老师", "zls", 1, false, "语文", "|1||||", "0,0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1"},
        {"李老师", "lls", 2, true, "数学|行政", none, "-1,-1,0,-1,-1,-1,0,-1,-1,-1,-1,-1"},
        {"王老师", "wls", 0, false, none, "李老师|||||", "-1,-1,-1,-1,0,0,-1,1,-1,-1,-1,-1"},
        {"课时总表"},
        {"班级", "科目名", "任课教师", "课时数", "连堂数", "教室", "特殊要求"},
        {"初一级1班", "语文", "张老师", "3,1", "1,0", "一号楼", "1|0|0|0|8|0"},
        {"初一级1班", "数学", "李老师", "2", none, none, none},
        {"初一级2班", "体育", "王老师", "2,0", "0,0", "操场", "0|0|9|0|0|0"},
        {"结束"}});

  // One block per class: the title row, then a row per period; a slot whose
  // weeks differ holds one line per week.
  struct Grid {
    const char* name;
    // One entry per period. Its first value is the period's name and the days follow; days left
    // out at the end stay blank.
    QList<CellValue> class0[2], class1[2];
  };
  // 数学 with a line break after it has an empty second line, so class 0 gets the lesson in cell 2
  // and nothing in cell 3; a break before 体育 puts it in the second week, cell 7. In the room sheet
  // the comma parts the rooms from the double marks, and each side has its own lines: the first
  // entry gives cell 0 the room 一号楼 and mark 1, and cell 1 no room and mark 0.
  const Grid grids[] = {
      {"真实课程表",
       {{"第一节", "语文", "数学\r\n", none}, {"第二节", "数学\r\n"}},
       {{"第一节"}, {"第二节", "\r\n体育"}}},
      {"教师课程表",
       {{"第一节", "张老师", "李老师\r\n"}, {"第二节", "李老师\r\n"}},
       {{"第一节"}, {"第二节", "\r\n王老师"}}},
      {"预设课程表",
       {{"第一节", none, "自动\r\n"}, {"第二节", none, none, "\r\n语文"}},
       {{"第一节", "自动"}, {"第二节", "\r\n自动"}}},
      {"教室课程表",
       {{"第一节", "一号楼\r\n,1\r\n0", ",0", ",0"}, {"第二节", ",2\r\n0", ",0", ",0"}},
       {{"第一节", ",0", ",0", ",0"}, {"第二节", "\r\n操场,0", ",0", ",0"}}},
  };
  for (const Grid& g : grids) {
    Worksheet* ws = book.Add();
    ws->SetName(QString::fromUtf8(g.name));
    rows(ws, 1, {{"初一级1班", "周一", "周二", "周三"}, g.class0[0], g.class0[1]});
    rows(ws, 4, {{"初一级2班", "周一", "周二", "周三"}, g.class1[0], g.class1[1]});
  }
}

TEST_F(GoldenFilesTest, HandWrittenWorkbookReadsEveryField) {
  Workbook book(2);
  HandWrittenWorkbook(book);
  const QString path = Path(QStringLiteral("手写.lkb"));
  ASSERT_TRUE(book.SaveAs(path));

  ResetSchool(7, 7, 1);
  for (const char* c : {"1班", "2班", "3班"})
    AddTinyClass(QStringLiteral("高一级"), QString::fromUtf8(c));
  M.学校名 = QStringLiteral("别的学校");
  M.SchedulingOptions[3] = 5;
  // Emptied so that the 打印选项 checked below must be set by the opening and cannot be left over from
  // before.
  M.打印选项.clear();
  ASSERT_TRUE(OpenSystem(path));
  EXPECT_TRUE(ui->Messages().isEmpty());
  EXPECT_EQ(M.CurrentFile, path);

  ExpectSharedSettings();
  EXPECT_EQ(M.日期名称, QStringList({"周一", "周二", "周三"}));
  EXPECT_EQ(M.打印选项, QStringLiteral("100100100100"));  // C16 is not read
  // The workbook keeps school-wide presets as they stand.
  QStringList presets(12, QStringLiteral("自动"));
  presets[0] = QStringLiteral("语文");
  presets[3] = presets[11] = QString();
  EXPECT_EQ(M.预设课表, presets);
  ExpectSharedPeople();
  // As from the XML file except for cells 4 and 5, which are blank because the workbook has no
  // combined course.
  ExpectCells(0, {{"语文", "张老师", "", "一号楼", 1},
                  {"语文", "张老师", "", "", 0},
                  {"数学", "李老师", "自动", "", 0},
                  {"", "", "", "", 0},
                  {"", "", "", "", 0},
                  {"", "", "", "", 0},
                  {"数学", "李老师", "", "", 2},
                  {"", "", "", "", 0},
                  {"", "", "", "", 0},
                  {"", "", "", "", 0},
                  {"", "", "", "", 0},
                  {"", "", "语文", "", 0}});
  // Cells 4 and 5 also lack the preset 体育, which the preset grid does not hold. Cell 7 shows that
  // an ordinary 体育 lesson still arrives.
  ExpectCells(1, {{"", "", "自动", "", 0},
                  {"", "", "自动", "", 0},
                  {"", "", "", "", 0},
                  {"", "", "", "", 0},
                  {"", "", "", "", 0},
                  {"", "", "", "", 0},
                  {"", "", "", "", 0},
                  {"体育", "王老师", "自动", "操场", 0},
                  {"", "", "", "", 0},
                  {"", "", "", "", 0},
                  {"", "", "", "", 0},
                  {"", "", "", "", 0}});
  // Not carried: no combined courses afterwards.
  ASSERT_EQ(M.SpecialCourses.size(), 1);
  // One blank record stands for having no combined course, hence the count of 1 and not 0 above.
  EXPECT_EQ(M.SpecialCourses[0].课程, QString());
  EXPECT_EQ(M.Teachers.size(), 3);
  // The row of 王老师 in the workbook still lists cells 4 and 5, yet without a combined course no
  // teacher may have a 大课 mark.
  for (const TeacherRecord& t : M.Teachers) EXPECT_EQ(t.大课, Codes(12, 0));
}

}  // namespace
}  // namespace zu::test
