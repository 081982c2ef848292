/*
 * Checks the state that BuildDefaultSchool leaves in the global model M, and what Main does on top
 * of it at startup. A test resets M or lets Main fill it, then compares M's fields and the calls
 * recorded in ui with fixed values. Flag 1 builds a sample school with two classes and two week
 * copies; the other flags tried give an empty one-week school. The tests that run Main point HOME
 * elsewhere first and put the old value back afterwards.
 */
#include "operations/DefaultSchool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "OpsFixture.h"
#include "model/Lookups.h"
#include "model/Pinyin.h"
#include "operations/Startup.h"
#include "platform/PlatformFacts.h"

namespace zu::test {
namespace {

// Fixed, so the title expected below, with month and day unpadded, does not depend on the clock.
const QDate kDay(2024, 9, 1);

using DefaultSchool = OpsTest;

TEST_F(DefaultSchool, EmptySchoolShape) {
  for (qint16 flag : {0, 2, -1}) {
    SCOPED_TRACE(flag);
    // Needed in each pass, or values left by the previous flag could satisfy the checks.
    ResetModel();
    M.学校名 = QStringLiteral("测试学校");
    // Set beforehand so that the empty password below proves the build clears it.
    M.密码 = QStringLiteral("secret");
    BuildDefaultSchool(flag, kDay);
    EXPECT_EQ(M.周数, 1);
    // 7 periods × 7 days × 1 week copy make 49 cells, numbered 0 to 48.
    EXPECT_EQ(M.LastCell, 48);
    EXPECT_EQ(M.LastSlot, 48);
    EXPECT_EQ(M.上课天数, 7);
    EXPECT_EQ(M.日课时, 7);
    EXPECT_EQ(M.有效天数, 5);
    EXPECT_TRUE(M.密码.isEmpty()) << "a new timetable has no password";
    EXPECT_EQ(M.课表名, QStringLiteral("【2024-9-1】测试学校课表"));
    EXPECT_EQ(M.打印选项, QString(18, u'1'));
    EXPECT_EQ(M.日期名称.first(), QStringLiteral("星期日"));
    EXPECT_EQ(M.预设课表, QStringList(49, QStringLiteral("自动")));
    // The single entry is an unnamed placeholder, so a size of 1 here does not mean a real class.
    EXPECT_EQ(M.Classes.size(), 1);
    EXPECT_TRUE(M.Classes[0].班名.isEmpty());
    EXPECT_EQ(M.Classes[0].课表.size(), 49);
    EXPECT_EQ(M.Teachers.size(), 1);
    EXPECT_TRUE(M.Groups[0].名称.isEmpty());
    EXPECT_EQ(M.Groups[0].Template.特殊.size(), 49);
  }
}

TEST_F(DefaultSchool, PeriodTable) {
  ResetModel();
  BuildDefaultSchool(0, kDay);
  struct P {
    const char* name;
    qint16 flag, type, half;
  };
  // 第一节 and 第二节 occur in both halves of the day, so a period is identified by its row, not by its
  // name.
  const P expected[] = {{"早自习", 0, 1, 0},  {"第一节", -1, 0, 0}, {"第二节", -1, 0, 0},
                        {"第三节", -1, 0, 0}, {"第一节", 0, 0, 1},  {"第二节", 0, 0, 1},
                        {"晚自习", -1, 2, 1}};
  // Stops here on a wrong count, because the loop indexes seven entries.
  ASSERT_EQ(M.Periods.size(), 7);
  for (int p = 0; p < 7; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(M.Periods[p].名称, QString::fromUtf8(expected[p].name));
    EXPECT_EQ(M.Periods[p].连堂, expected[p].flag);
    EXPECT_EQ(M.Periods[p].性质, expected[p].type);
    EXPECT_EQ(M.Periods[p].类型, expected[p].half);
    EXPECT_EQ(M.Periods[p].上课时间, 0);
  }
  // Seven cells share a period: cells 0 to 6 must have type 1 and cells 42 to 48 type 2.
  for (qint16 c = 0; c <= M.LastCell; ++c)
    ASSERT_EQ(M.课性质[c], expected[PeriodOfCell(c)].type) << c;
}

TEST_F(DefaultSchool, SampleSchool) {
  ResetModel();
  M.学校名 = QStringLiteral("测试学校");
  BuildDefaultSchool(1, kDay);
  EXPECT_EQ(M.周数, 2);
  // Two week copies double the 49 slots to 98 cells, while LastSlot ignores the copies and stays
  // 48.
  EXPECT_EQ(M.LastCell, 97);
  EXPECT_EQ(M.LastSlot, 48);
  ASSERT_EQ(M.Grades.size(), 1);
  EXPECT_EQ(M.Grades[0].名称, QStringLiteral("2024级"));
  EXPECT_EQ(M.Grades[0].简称, QStringLiteral("1."));
  ASSERT_EQ(M.Classes.size(), 2);
  EXPECT_EQ(M.Classes[1].Key(), QStringLiteral("2024级2班"));
  EXPECT_EQ(M.Rooms[0].名称, QStringLiteral("微机室"));
  EXPECT_EQ(M.Rooms[0].拼音码, QStringLiteral("wjs"));

  ASSERT_EQ(M.Teachers.size(), 5);
  QStringList names;
  for (const TeacherRecord& t : M.Teachers) {
    EXPECT_EQ(t.拼音码, PinyinInitials(t.姓名)) << t.姓名.toStdString();
    EXPECT_FALSE(names.contains(t.姓名));
    names.append(t.姓名);
    // One entry per cell, week copies included; -1 means no class is booked there.
    EXPECT_EQ(t.课表, QList<qint16>(98, -1));
  }

  const QStringList subjects = {QStringLiteral("语文"), QStringLiteral("数学"),
                                QStringLiteral("英语"), QStringLiteral("音乐"),
                                QStringLiteral("电脑")};
  ASSERT_EQ(M.Groups.size(), 5);
  for (const ClassRecord& c : M.Classes) {
    ASSERT_EQ(c.科目.size(), 5);
    for (int s = 0; s < 5; ++s) EXPECT_EQ(c.科目[s].名称, subjects[s]);
    EXPECT_EQ(c.科目[4].教室, QStringLiteral("微机室"));
    EXPECT_EQ(c.科目[0].教师, M.Teachers[0].姓名);
    EXPECT_EQ(c.科目[1].教师, M.Teachers[1].姓名);
    // Teacher order differs from subject order: 英语 has teacher 4, 音乐 2 and 电脑 3.
    EXPECT_EQ(c.科目[2].教师, M.Teachers[4].姓名);
    EXPECT_EQ(c.科目[3].教师, M.Teachers[2].姓名);
    EXPECT_EQ(c.科目[4].教师, M.Teachers[3].姓名);
    for (const CellRecord& k : c.课表) ASSERT_TRUE(k.课程.isEmpty());
  }
  // 语文: 10, 2 and 4 lessons per cycle, 5, 1 and 2 a week.
  const QList<LessonTypeSettings>& yw = M.Classes[0].科目[0].TypeSettings;
  ASSERT_EQ(yw.size(), 3);
  EXPECT_EQ(yw[0].课时, 10);
  EXPECT_EQ(yw[1].课时, 2);
  EXPECT_EQ(yw[2].课时, 4);
  EXPECT_EQ(yw[0].日最大课时, 1);
  EXPECT_EQ(yw[0].间隔天数, 0);
  EXPECT_EQ(yw[0].折算, 100);
  EXPECT_EQ(yw[1].日最大课时, 1);
  EXPECT_EQ(yw[2].日最大课时, 2);
  EXPECT_EQ(yw[2].连堂, 1);
  EXPECT_EQ(M.Groups[0].Template.TypeSettings[0].折算, 100);
  EXPECT_EQ(M.最值.日[40], 8);
  EXPECT_EQ(M.Groups[1].拼音码, QStringLiteral("xx"));
  // 语文, 数学, 音乐, 英语, 电脑 get their teachers in this order, class by class.
  const QString order = QStringLiteral("0 1 2 4 3");
  // The numbers are teacher indexes, and the run appears twice because there are two classes.
  EXPECT_EQ(ui.CallsOf(QStringLiteral("Treeview1GpChange")).join(u' '), order + u' ' + order);
}

TEST_F(DefaultSchool, MainStartsTheSampleAndOpensTheNamedFile) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QByteArray oldHome = qgetenv("HOME");
  // Only EXPECT checks follow until HOME is restored; a failing ASSERT would return early and
  // leave it changed for later tests.
  qputenv("HOME", home.path().toLocal8Bit());

  Main(QStringLiteral("  \"/tmp/a b.ykb\"  "), kDay);
  EXPECT_EQ(M.VersionText, QStringLiteral("6.01"));
  EXPECT_EQ(M.学校名, QStringLiteral("测试学校"));
  EXPECT_EQ(M.课表名, QStringLiteral("【2024-9-1】测试学校课表"));
  // Must be compared while HOME is still redirected, as the folder depends on it.
  EXPECT_EQ(M.DataFolder, platform::DefaultDataFolder());
  EXPECT_TRUE(QDir(M.DataFolder).exists());
  EXPECT_EQ(M.LastCell, 97);
  EXPECT_EQ(ui.CallsOf(QStringLiteral("ShowMainWindow")).size(), 1);
  // The outer spaces are gone but the quotes remain, and opening the file is the last call made.
  EXPECT_EQ(ui.calls.last(), QStringLiteral("OpenXmlFile|\"/tmp/a b.ykb\""));

  // Without an argument the remembered file is opened only when userset.xml
  // exists.
  const QString userset = platform::BesideProgramReadPath(QStringLiteral("userset.xml"));
  if (!QFile::exists(userset)) {
    // Drops the OpenXmlFile call of the first start, which would otherwise be found below.
    ui.calls.clear();
    Main(QString(), kDay);
    EXPECT_TRUE(ui.CallsOf(QStringLiteral("OpenXmlFile")).isEmpty());
  }
  qputenv("HOME", oldHome);
}

TEST_F(DefaultSchool, AFolderThatCannotBeMadeDoesNotStopTheStart) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // HOME is a file: no folder can be made below it.
  const QString blocker = dir.filePath(QStringLiteral("file"));
  QFile f(blocker);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  const QByteArray oldHome = qgetenv("HOME");
  qputenv("HOME", blocker.toLocal8Bit());
  Main(QString(), kDay);
  qputenv("HOME", oldHome);
  // The two-week sample is built even though the data folder could not be created.
  EXPECT_EQ(M.LastCell, 97);
  EXPECT_EQ(ui.CallsOf(QStringLiteral("ShowMainWindow")).size(), 1);
}

}  // namespace
}  // namespace zu::test
