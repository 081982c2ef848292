/*
 * Builds the sample school and the file contents that the file tests share, and isolates each test
 * from the user's own settings. The school lives in the global `M`, so SetUp resets it before a
 * test fills it, and the fingerprint turns it into bytes that can be compared before a save and
 * after an open. Settings go to a temporary directory that the fixture owns. The fake front end
 * exists from SetUp to TearDown and records what would be shown to the user.
 */
#include "FilesFixture.h"

#include <QFile>

#include "files/FileWindow.h"
#include "files/UserSet.h"
#include "files/XmlTimetable.h"
#include "model/School.h"
#include "operations/LimitTables.h"
#include "operations/ModelCheck.h"
#include "support/TinySchool.h"

namespace zu::test {

// Five days of four periods over two weeks give 20 slots and 40 cells. A slot is period * 5 + day,
// and its cell is slot * 2 + week.
void BuildTwoWeekSchool() {
  ResetSchool(5, 4, 2);
  M.所有课性质 = {QStringLiteral("正课"), QStringLiteral("早自习")};
  M.学校名 = QStringLiteral("第一中学");
  M.课表名 = QStringLiteral("2024秋季课表");
  M.课表页眉 = QStringLiteral("第一中学\r\n课程表");
  M.课表页脚 = QStringLiteral("教务处");
  M.日期名称 = {QStringLiteral("星期一"), QStringLiteral("星期二"), QStringLiteral("星期三"),
                QStringLiteral("星期四"), QStringLiteral("星期五")};
  M.正课节数 = 4;
  M.自动帮助 = -1;
  M.排课方式 = 4;
  M.每排课表 = 1;
  M.学校ID = 17;
  M.排课选项 = QStringLiteral("1|0|1");
  M.SchedulingOptions[0] = 1;
  M.SchedulingOptions[2] = 1;
  M.极限参数 = {6, 0, 4, 0, 0, 0, 0, 0};  // 6 lessons, 4 regular ones a day
  M.打印选项 = QStringLiteral("1|1|0");
  M.批量命令 = QStringLiteral("锁定 张三");
  M.开启ID = -1;
  for (int p = 0; p < 4; ++p) {
    // Lessons last 45 and start 55 apart: the first runs from 480 to 525, the last from 645 to
    // 690.
    M.Periods[p].上课时间 = 480 + 55 * p;
    M.Periods[p].下课时间 = 525 + 55 * p;
    M.Periods[p].类型 = p < 2 ? 0 : 1;
  }
  M.Periods[0].性质 = 1;
  M.Periods[0].连堂 = 0;
  // The last period of Friday holds no lesson; period 0 is early study.
  for (int w = 0; w < 2; ++w) {
    // Period 3 of day 4 is slot 19, so cells 38 and 39 are set, one for each week.
    M.预设课表[(3 * 5 + 4) * 2 + w] = QString();
    for (int d = 0; d < 5; ++d) M.课性质[d * 2 + w] = 1;
  }

  const qint16 c0 = AddTinyClass(QStringLiteral("初一级"), QStringLiteral("1班"));
  const qint16 c1 = AddTinyClass(QStringLiteral("初一级"), QStringLiteral("2班"));
  M.Grades[0].简称 = QStringLiteral("初一．");
  M.Classes[c0].班主任 = QStringLiteral("张三");
  M.Classes[c1].默认预设课表 = -1;
  for (const char* t : {"张三", "李四", "王五"}) AddTinyTeacher(QString::fromUtf8(t));
  AddTinySubject(c0, QStringLiteral("语文"), QStringLiteral("张三"), 12);
  AddTinySubject(c0, QStringLiteral("数学"), QStringLiteral("李四"), 10);
  AddTinySubject(c0, QStringLiteral("体育"), QStringLiteral("王五"), 4);
  AddTinySubject(c1, QStringLiteral("语文"), QStringLiteral("张三"), 12);
  AddTinySubject(c1, QStringLiteral("数学"), QStringLiteral("王五"), 10);
  AddTinySubject(c1, QStringLiteral("体育"), QStringLiteral("王五"), 4);
  for (ClassRecord& c : M.Classes)
    for (ClassSubjectRecord& s : c.科目) {
      s.TypeSettings[0].折算 = 100;
      s.TypeSettings[1].折算 = 50;
      // Only 数学 gets a 2 here, so the subjects differ in this setting when the file is read back.
      s.TypeSettings[0].连堂 = s.名称 == QStringLiteral("数学") ? 2 : 0;
      s.TypeSettings[1].尽量排 = -1;
      s.TypeSettings[0].分组 = QStringLiteral("2/3");
      s.TypeSettings[0].课时分布 = QStringLiteral("2|2|2");
    }
  // Has to match the name of the room added further down.
  M.Classes[c0].科目[1].教室 = QStringLiteral("实验室");

  // Locked Chinese in slot 1 of class 0 (both weeks), so its code is 9.
  for (int w = 0; w < 2; ++w) {
    // Slot 1 starts at cell 2, one cell for each week.
    PutLesson(c0, qint16(2 + w), QStringLiteral("语文"));
    M.Classes[c0].课表[2 + w].锁定 = -1;
  }
  M.Classes[c0].科目[0].特殊[1] = 9;
  M.Classes[c0].科目[1].特殊[5] = 1;
  // Single and double weeks differ in slot 5 of class 1.
  PutLesson(c1, 10, QStringLiteral("数学"));
  PutLesson(c1, 11, QStringLiteral("语文"));
  M.Classes[c1].课表[12].预设 = QStringLiteral("数学");
  M.Classes[c1].课表[12].连堂 = 1;
  // Combined PE of both classes in slot 3, every week.
  SpecialCourseRecord pe;
  pe.教师 = {QStringLiteral("王五")};
  pe.班级 = {QStringLiteral("初一级1班"), QStringLiteral("初一级2班")};
  pe.课程 = QStringLiteral("体育");
  pe.周 = -1;
  // One entry for each of the 20 slots, not for the 40 cells: a combined course has no separate
  // weeks here.
  pe.课表 = QList<qint16>(20, 0);
  pe.课表[3] = 1;
  M.SpecialCourses = {pe};
  for (qint16 c : {c0, c1})
    for (int w = 0; w < 2; ++w) {
      // Slot 3 is cells 6 and 7. The lesson is entered by hand in both classes and again for
      // teacher 2, 王五, below; the three places have to agree.
      CellRecord& k = M.Classes[c].课表[6 + w];
      k.课程 = QStringLiteral("体育");
      k.教师 = QStringLiteral("王五");
      k.特殊 = 1;
      k.锁定 = -1;
    }
  for (int w = 0; w < 2; ++w) {
    M.Teachers[2].课表[6 + w] = 0;
    M.Teachers[2].大课[6 + w] = 1;
  }
  M.Teachers[0].性别 = 1;
  M.Teachers[1].性别 = 2;
  M.Teachers[1].锁定 = -1;
  M.Teachers[0].所属组 = QStringLiteral("语文组");
  M.Teachers[2].特殊情况 = QStringLiteral("|1||");

  GroupRecord team;
  team.名称 = QStringLiteral("语文组");
  team.组长 = QStringLiteral("张三");
  team.拼音码 = QStringLiteral("ywz");
  team.特殊情况 = QStringLiteral("1|");
  team.Template.名称 = team.名称;
  team.Template.特殊 = QList<qint16>(20, 0);
  // One entry for each of the two lesson types set at the top.
  team.Template.TypeSettings = QList<LessonTypeSettings>(2);
  M.Groups.append(team);
  M.Groups[0].Template.特殊[19] = 2;
  M.Groups[0].Template.主科 = 1;

  RoomRecord lab;
  lab.名称 = QStringLiteral("实验室");
  lab.拼音码 = QStringLiteral("sys");
  lab.特殊情况 = QStringLiteral("||1");
  lab.班数 = 2;
  M.Rooms = {lab};

  // These run last, when classes, teachers, groups and rooms are all in place.
  BuildLimitTables();
  RaiseLimitTables();
  CheckModel();
}

// The password is emptied while the document is made and then put back, so two schools that differ
// in nothing else give equal bytes.
QByteArray Fingerprint() {
  const QString password = M.密码;
  M.密码.clear();
  QByteArray out = TimetableDocument();
  M.密码 = password;
  return out;
}

// `sys` lands inside the system element after the version, `rest` behind that element; neither is
// escaped, so callers pass finished markup.
QByteArray Doc(const QString& sys, const QString& rest, const QString& version) {
  const QString text = QStringLiteral("<课表信息><系统><版本>") + version +
                       QStringLiteral("</版本>") + sys + QStringLiteral("</系统>") + rest +
                       QStringLiteral("</课表信息>");
  return text.toUtf8();
}

QString GoldenPath() {
  return QStringLiteral(ZU_TEST_DATA) + QStringLiteral("/files/two_week_school.ykb");
}

void FilesTest::SetUp() {
  // If this fails, the test body is skipped but TearDown still runs, with `ui` unset.
  ASSERT_TRUE(dir.isValid());
  ui = std::make_unique<FakeFrontend>();
  ResetSchool();
  SetUserSetPath(dir.filePath(QStringLiteral("userset.xml")));
  // These values outlive a test; a password typed in one would otherwise open a file in the next.
  FileValues() = FileWindowValues{};
}

void FilesTest::TearDown() {
  SetUserSetPath(QString());
  ui.reset();
}

// Replaces a file of that name and returns its full path. The bytes are flushed when `f` goes out
// of scope.
QString FilesTest::Write(const QString& name, const QByteArray& bytes) {
  QFile f(dir.filePath(name));
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return f.fileName();
}

// A missing file and an empty one both give an empty result.
QByteArray FilesTest::UserSet() const {
  QFile f(dir.filePath(QStringLiteral("userset.xml")));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace zu::test
