// Reading the XML timetable file: the reading rules and defaults of every
// section, the in-place overwrite of the lists, the steps after loading.

#include <QFile>
#include <functional>
#include <vector>

#include "FilesFixture.h"
#include "files/FileWindow.h"
#include "files/XmlCommon.h"
#include "files/XmlTimetable.h"
#include "model/School.h"
#include "model/ShownRecord.h"
#include "platform/TextConv.h"
#include "support/TinySchool.h"

namespace zu::test {
namespace {

// Feeds timetable files, written by hand or just saved, through OpenXML and checks what they leave
// in the shared model M. Open wraps the given settings and sections with Doc, writes them to a
// file and loads it; tests on whole schools compare Fingerprint texts instead. Values set in M
// before a load can show up after it, so tests that depend on them first put M in a known state,
// then open, then check. The Snapshot lists show records as read, the plain lists show them after
// the repair that follows.
class XmlReadTest : public FilesTest {
 protected:
  // Opens a document made of the given parts; the test fails unless it opens.
  void Open(const QString& sys, const QString& rest = QString(),
            const QString& version = QStringLiteral("V6.0")) {
    const QString path = Write(QStringLiteral("t.ykb"), Doc(sys, rest, version));
    // ASSERT_EQ leaves only this helper, not the test that called it: after a failed open the
    // caller's own checks still run, on whatever M holds then.
    ASSERT_EQ(OpenXML(path), XmlOpenResult::Opened);
  }
};

// Seven periods, one week and five days make 7 × 1 × 5 = 35 cells, numbered 0 to 34; the list
// sizes of 35 expected further down come from here.
const QString k5x7 = QStringLiteral("<日课时>7</日课时><周数>1</周数><上课天数>5</上课天数>");
// Three lesson types, so lists kept per lesson type have three entries, in this order: entry 0 is
// 正课.
const QString k3Types = QStringLiteral("<所有课性质>正课,早自习,晚自习</所有课性质>");

// A window left open on a record of the school before: no record read is
// taken for it, in whatever place and under whatever name and ID.
TEST_F(XmlReadTest, NoRecordReadIsTakenForOneShownBefore) {
  BuildTwoWeekSchool();
  const QString path = Path(QStringLiteral("a.ykb"));
  // The file holds the very school the records are taken from, so names and IDs match again after
  // the open, and only the load itself can separate them.
  ASSERT_TRUE(CloseXML(path));
  // Has to be filled before the open; records taken afterwards would belong to the new school.
  std::vector<ShownRecord> shown;
  for (RecordKind k : {RecordKind::Class, RecordKind::Teacher, RecordKind::Grade, RecordKind::Room,
                       RecordKind::Group})
    shown.emplace_back(k, qint16(0));
  ASSERT_EQ(OpenXML(path), XmlOpenResult::Opened);
  for (ShownRecord& s : shown) {
    SCOPED_TRACE(s.Name().toStdString());
    // A record that names nothing could not be found either, so this check is what gives the -1
    // below its meaning.
    ASSERT_FALSE(s.IsNone());
    EXPECT_EQ(s.Find(), -1);
  }
}

TEST_F(XmlReadTest, GoldenSchoolReadsBackEqual) {
  BuildTwoWeekSchool();
  const QByteArray expected = Fingerprint();
  // Something quite different is open before.
  ResetSchool(7, 7, 1);
  for (const char* c : {"1班", "2班", "3班"})
    AddTinyClass(QStringLiteral("高一级"), QString::fromUtf8(c));
  AddTinySubject(0, QStringLiteral("物理"), QStringLiteral("赵六"), 3);
  M.学校名 = QStringLiteral("别的学校");  // the file brings its own

  ASSERT_EQ(OpenXML(GoldenPath()), XmlOpenResult::Opened);
  EXPECT_EQ(QString::fromUtf8(Fingerprint()), QString::fromUtf8(expected));
  // OwnerClass is the index of the class that holds the cell, so it has to agree with k for every
  // cell. std::as_const keeps the range loop from detaching the shared QList and copying the
  // cells.
  for (qsizetype k = 0; k < M.Classes.size(); ++k)
    for (const CellRecord& cell : std::as_const(M.Classes[k].课表)) ASSERT_EQ(cell.OwnerClass, k);
  EXPECT_EQ(M.CurrentFile, GoldenPath());
  // Flags in the model are -1 for on and 0 for off; a load leaves this one on.
  EXPECT_EQ(M.EnforceWeeklyCounts, -1);
  EXPECT_EQ(ui->CallsOf(QStringLiteral("WriteTreeview1")).size(), 1);
  EXPECT_TRUE(UserSet().contains(GoldenPath().toUtf8()));
  EXPECT_TRUE(ui->Messages().isEmpty());
}

TEST_F(XmlReadTest, SaveThenOpenGivesTheSameSchool) {
  BuildTwoWeekSchool();
  M.密码 = QStringLiteral("秘密");
  const QByteArray expected = Fingerprint();
  const QString path = Path(QStringLiteral("saved.ykb"));
  ASSERT_TRUE(CloseXML(path));
  EXPECT_EQ(M.CurrentFile, path);
  EXPECT_TRUE(UserSet().contains(path.toUtf8()));

  ResetSchool(6, 3, 1);
  M.学校名 = QStringLiteral("别的学校");
  // The file keeps a salted hash of the password, so the plain text has to come from what is
  // typed; the last check finds that text in M again.
  FileValues().TypedPassword = QStringLiteral("秘密");
  ASSERT_EQ(OpenXML(path), XmlOpenResult::Opened);
  EXPECT_EQ(QString::fromUtf8(Fingerprint()), QString::fromUtf8(expected));
  EXPECT_EQ(M.密码, QStringLiteral("秘密"));
}

TEST_F(XmlReadTest, TextsComeBackAsWritten) {
  BuildTwoWeekSchool();
  // A parser that drops texts made of blanks only would lose these; the fields cover one blank,
  // two blanks, and blanks around a word.
  M.Classes[0].班主任 = QStringLiteral(" ");
  M.Teachers[1].特殊情况 = QStringLiteral("  ");
  M.课表名 = QStringLiteral(" 课表 ");
  // XML readers turn a raw \r or \r\n into \n, so this text comes back unchanged only if its
  // carriage returns are kept out of that rule.
  M.批量命令 = QStringLiteral("a\rb\r\nc");
  const QByteArray expected = Fingerprint();
  const QString path = Path(QStringLiteral("blanks.ykb"));
  ASSERT_TRUE(CloseXML(path));
  ResetSchool(6, 3, 1);
  ASSERT_EQ(OpenXML(path), XmlOpenResult::Opened);
  EXPECT_EQ(M.Classes[0].班主任, QStringLiteral(" "));
  EXPECT_EQ(M.Teachers[1].特殊情况, QStringLiteral("  "));
  EXPECT_EQ(M.课表名, QStringLiteral(" 课表 "));
  EXPECT_EQ(M.批量命令, QStringLiteral("a\rb\r\nc"));
  EXPECT_EQ(QString::fromUtf8(Fingerprint()), QString::fromUtf8(expected));
}

// Texts of blanks, tabs and line ends only, written by hand: each one reads
// as it stands, wherever its element is.
TEST_F(XmlReadTest, BlankTextsReadAsTheyStand) {
  Open(QStringLiteral("<学校名> </学校名><课表名>  </课表名>") + k5x7 +
           QStringLiteral("<开启ID>0</开启ID><打印选项> </打印选项><课表页眉>\t</课表页眉>"
                          "<课表页脚> </课表页脚><每排课表>1</每排课表><批量命令> </批量命令>"),
       QStringLiteral("<班><班><班名>1班</班名><年级名>初一级</年级名><班主任> </班主任></班></班>"
                      "<教师><教师><姓名>张三</姓名><拼音码>\n</拼音码><特殊情况>  </特殊情况>"
                      "</教师></教师>"));
  EXPECT_EQ(M.学校名, QStringLiteral(" "));
  EXPECT_EQ(M.课表名, QStringLiteral("  "));
  EXPECT_EQ(M.打印选项, QStringLiteral(" "));
  EXPECT_EQ(M.课表页眉, QStringLiteral("\t"));
  EXPECT_EQ(M.课表页脚, QStringLiteral(" "));
  EXPECT_EQ(M.批量命令, QStringLiteral(" "));
  EXPECT_EQ(M.Classes[0].班主任, QStringLiteral(" "));
  EXPECT_EQ(M.Teachers[0].拼音码, QStringLiteral("\n"));
  EXPECT_EQ(M.Teachers[0].特殊情况, QStringLiteral("  "));

  // The last text of the settings, alone, and written and read back.
  Open(k5x7 + QStringLiteral("<批量命令> </批量命令>"));
  EXPECT_EQ(M.批量命令, QStringLiteral(" "));
  const QString path = Path(QStringLiteral("blank.ykb"));
  ASSERT_TRUE(CloseXML(path));
  // Emptied so that the blank found below can only come from the file.
  M.批量命令.clear();
  ASSERT_EQ(OpenXML(path), XmlOpenResult::Opened);
  EXPECT_EQ(M.批量命令, QStringLiteral(" "));
}

TEST_F(XmlReadTest, SchoolNameComesFromTheFileWhenItHasOne) {
  for (const char* element : {"", "<学校名/>"}) {
    // Set again in each round, because the program's own name must survive both a missing and an
    // empty element.
    M.学校名 = QStringLiteral("程序的学校");
    Open(k5x7 + QString::fromUtf8(element));
    EXPECT_EQ(M.学校名, QStringLiteral("程序的学校")) << element;
  }
  Open(k5x7 + QStringLiteral("<学校名>文件的学校</学校名>"));
  EXPECT_EQ(M.学校名, QStringLiteral("文件的学校"));
}

TEST_F(XmlReadTest, ChildrenInAnyOrderAndTheFirstOfANameCounts) {
  // The first class puts its lock before its name and has two names, of which 1班 wins by coming
  // first. In its second cell the unknown element x is passed over, 数学 comes before 语文 and is
  // kept, and the 连堂 between them still reads as 1.
  Open(k5x7, QStringLiteral("<年级><年级><名称>初一级</名称></年级></年级><班><班>"
                            "<锁定>-1</锁定><班名>1班</班名><班名>2班</班名><年级名>初一级</年级名>"
                            "<课表><课表><锁定>-1</锁定><教师>张三</教师><课程>语文</课程>"
                            "<课程>数学</课程><连堂>2</连堂></课表>"
                            "<课表><课程>数学</课程><x/><连堂>1</连堂><课程>语文</课程></课表>"
                            "</课表></班>"
                            // Texts between the children, in the writer's order.
                            "<班>甲<班名>3班</班名>乙<年级名>初一级</年级名>丙<ID>7</ID>丁"
                            "<课表>戊<课表>己<课程>语文</课程>庚<教师>张三</教师></课表></课表>"
                            "</班></班>"));
  const ClassRecord& c = M.Classes[0];
  EXPECT_EQ(c.班名, QStringLiteral("1班"));
  EXPECT_EQ(c.锁定, -1);
  // The cells are checked in the snapshot, which holds them as the file gives them; the list in
  // M.Classes has been through the repair and is sized to the week.
  EXPECT_EQ(M.ClassSnapshot[0].课表[0].课程, QStringLiteral("语文"));
  EXPECT_EQ(M.ClassSnapshot[0].课表[0].教师, QStringLiteral("张三"));
  EXPECT_EQ(M.ClassSnapshot[0].课表[0].连堂, 2);
  EXPECT_EQ(M.ClassSnapshot[0].课表[0].锁定, -1);
  EXPECT_EQ(M.ClassSnapshot[0].课表[1].课程, QStringLiteral("数学"));
  EXPECT_EQ(M.ClassSnapshot[0].课表[1].连堂, 1);
  // The loose texts stand beside the elements at class, list and cell level, and must neither end
  // the reading nor get into a field.
  const ClassRecord& d = M.ClassSnapshot[1];
  EXPECT_EQ(d.班名, QStringLiteral("3班"));
  EXPECT_EQ(d.年级名, QStringLiteral("初一级"));
  EXPECT_EQ(d.ID, 7);
  EXPECT_EQ(d.课表[0].课程, QStringLiteral("语文"));
  EXPECT_EQ(d.课表[0].教师, QStringLiteral("张三"));
}

TEST_F(XmlReadTest, SnapshotsHoldTheRecordsAsRead) {
  Open(k5x7, QStringLiteral("<班><班><班名>1班</班名><年级名>初一级</年级名><ID>0</ID></班>"
                            "<班><班名>2班</班名><年级名>初一级</年级名></班></班>"
                            "<年级><年级><名称>初一级</名称></年级></年级>"
                            "<教师><教师><姓名>张三</姓名></教师></教师>"));
  ASSERT_EQ(M.ClassSnapshot.size(), 2);
  // The 0 from the file stays in the snapshot, while the class in M gets an ID of at least 1 and
  // its 35 cells. This shows that the snapshot is taken before the repair.
  EXPECT_EQ(M.ClassSnapshot[0].ID, 0);
  EXPECT_EQ(M.ClassSnapshot[0].课表.size(), 0);  // 0 cells as read
  EXPECT_GE(M.Classes[0].ID, 1);
  EXPECT_EQ(M.Classes[0].课表.size(), 35);
  ASSERT_EQ(M.TeacherSnapshot.size(), 1);
  EXPECT_EQ(M.TeacherSnapshot[0].姓名, QStringLiteral("张三"));
}

// ---- settings ----------------------------------------------------------------

struct SettingsCase {
  const char* name;
  std::function<void()> before;  // on the model before the open
  QString sys;
  QString version;
  std::function<void()> check;
};

TEST_F(XmlReadTest, SettingsReadingRulesAndDefaults) {
  const SettingsCase cases[] = {
      {"v6 day names cut to the days", [] {},
       k5x7 + QStringLiteral("<日期名称>一,二,三,四,五,六,日</日期名称>"), "V6.0",
       [] {
         EXPECT_EQ(M.日期名称, QStringList({"一", "二", "三", "四", "五"}));
       }},
      {"v3 has seven days and keeps the day names",
       [] {
         M.日期名称 = {"a", "b", "c", "d", "e"};
       },
       k5x7 + QStringLiteral("<日期名称>一,二</日期名称>"), "V3.0",
       [] {
         // Version 3.0 means a week of seven days although the file says five: 7 days × 7 periods
         // × 1 week = 49 cells, so the last index is 48. The two day names in the file are
         // ignored.
         EXPECT_EQ(M.上课天数, 7);
         EXPECT_EQ(M.日期名称, QStringList({"a", "b", "c", "d", "e"}));
         EXPECT_EQ(M.LastCell, 48);
       }},
      {"defaults of missing elements",
       [] {
         // Values unlike the defaults, so that a setting the load merely leaves alone is told
         // apart from one it sets.
         M.有效天数 = 3;
         M.正课节数 = 2;
         M.排课方式 = 1;
         M.自动帮助 = 0;
         M.每排课表 = 5;
         M.学校名 = QStringLiteral("学校");
       },
       k5x7 + QStringLiteral("<课表名>秋季</课表名><学校名>别的学校</学校名>"), "V6.0",
       [] {
         // A missing 有效天数 takes the number of days, 5, and a missing 正课节数 the periods of a day, 7.
         EXPECT_EQ(M.有效天数, 5);
         EXPECT_EQ(M.正课节数, 7);
         EXPECT_EQ(M.排课方式, 4);
         EXPECT_EQ(M.自动帮助, -1);
         EXPECT_EQ(M.每排课表, 1);
         // The header falls back to the timetable's name and the footer to the school's. The
         // footer shows the name read from this file, not the 学校 set before, so the school name
         // has to be settled first.
         EXPECT_EQ(M.课表页眉, QStringLiteral("秋季"));
         EXPECT_EQ(M.学校名, QStringLiteral("别的学校"));
         EXPECT_EQ(M.课表页脚, QStringLiteral("别的学校"));
         EXPECT_EQ(M.极简, -1);  // one lesson type, one week
       }},
      {"headers with VBCRLF and tips off", [] {},
       k5x7 + QStringLiteral("<课表页眉>AVBCRLFB</课表页眉><课表页脚>Avbcrlf</课表页脚>"
                             "<自动帮助>否</自动帮助><极简>0</极简>"),
       "V6.0",
       [] {
         // Only the marker in capitals becomes a line break: AVBCRLFB gives A, CRLF and B, while
         // Avbcrlf stays as it is.
         EXPECT_EQ(M.课表页眉, QStringLiteral("A\r\nB"));
         EXPECT_EQ(M.课表页脚, QStringLiteral("Avbcrlf"));
         EXPECT_EQ(M.自动帮助, 0);
       }},
      {"tips on for any other text", [] { M.自动帮助 = 0; },
       k5x7 + QStringLiteral("<自动帮助>0</自动帮助>"), "V6.0", [] { EXPECT_EQ(M.自动帮助, -1); }},
      {"day limits stop at the first non-number", [] { M.极限参数 = {1, 1, 1, 1, 1, 1, 1, 1}; },
       k5x7 + QStringLiteral("<极限参数>6|4|x|3</极限参数>"), "V6.0",
       [] {
         // Most lessons and most regular lessons a day.
         const std::array<qint16, 8> want{6, 1, 4, 1, 1, 1, 1, 1};
         // Text entries do not go to neighbouring slots: the first, 6, lands in slot 0 and the
         // second, 4, in slot 2. Reading stops at x, so the 3 behind it is lost and the other
         // slots keep their 1.
         EXPECT_EQ(M.极限参数, want);
       }},
      {"day limits unchanged by a leading non-number",
       [] { M.极限参数 = {1, 1, 1, 1, 1, 1, 1, 1}; },
       k5x7 + QStringLiteral("<极限参数>x|4</极限参数>"), "V6.0",
       [] {
         const std::array<qint16, 8> want{1, 1, 1, 1, 1, 1, 1, 1};
         EXPECT_EQ(M.极限参数, want);
       }},
      {"scheduling options from the text", [] { M.SchedulingOptions[3] = 7; },
       k5x7 + QStringLiteral("<排课选项>1|0|1</排课选项>"), "V6.0",
       [] {
         // Three entries set slots 0 to 2; slot 3, past the end of the text, keeps the 7 set
         // before.
         EXPECT_EQ(M.SchedulingOptions[0], 1);
         EXPECT_EQ(M.SchedulingOptions[1], 0);
         EXPECT_EQ(M.SchedulingOptions[2], 1);
         EXPECT_EQ(M.SchedulingOptions[3], 7);
       }},
      {"scheduling options from the model's text", [] { M.排课选项 = QStringLiteral("5|6"); }, k5x7,
       "V6.0",
       [] {
         // Without the element, the text 排课选项 already in the model is taken apart instead.
         EXPECT_EQ(M.SchedulingOptions[0], 5);
         EXPECT_EQ(M.SchedulingOptions[1], 6);
       }},
      {"school presets become 自动, lesson types lengthened", [] {},
       k5x7 + QStringLiteral("<预设课表>语文,,自动</预设课表><课性质>1,0,2</课性质>"), "V6.0",
       [] {
         ASSERT_EQ(M.预设课表.size(), 35);
         // Both 语文 and 自动 read as 自动; the empty preset stays empty, and the three entries are
         // filled up to the 35 cells.
         EXPECT_EQ(M.预设课表.mid(0, 3), QStringList({"自动", "", "自动"}));
         ASSERT_EQ(M.课性质.size(), 35);
         EXPECT_EQ(M.课性质.mid(0, 4), QList<qint16>({1, 0, 2, 0}));
       }},
      {"no lesson types element keeps them", [] { M.课性质 = QList<qint16>(35, 1); }, k5x7, "V6.0",
       [] { EXPECT_EQ(M.课性质, QList<qint16>(35, 1)); }},
      {"more periods than the day has", [] {},
       k5x7 + QStringLiteral("<课时>") +
           QStringLiteral("<课时><名称>第1节</名称><上课时间>480</上课时间><下课时间>525</下课时间>"
                          "<连堂>True</连堂><类型>1</类型></课时>")
               .repeated(8) +
           QStringLiteral("</课时>"),
       "V6.0",
       [] {
         // The period list takes its size from the file, not from 日课时: eight entries stay though
         // the day has seven periods.
         ASSERT_EQ(M.Periods.size(), 8);
         EXPECT_EQ(M.Periods[7].上课时间, 480);
         EXPECT_EQ(M.Periods[7].下课时间, 525);
         EXPECT_EQ(M.Periods[7].连堂, -1);
         EXPECT_EQ(M.Periods[7].类型, 1);
       }},
      {"no periods keeps the model's", [] { M.Periods.resize(3); }, k5x7, "V6.0",
       [] { EXPECT_EQ(M.Periods.size(), 3); }},
      {"limit tables: 41 of 45 rows, gaps set afresh but for row 0", [] {},
       k5x7 + QStringLiteral("<最值>") +
           QStringLiteral("<最大课时><日>30</日><上午>0</上午><下午>0</下午><连堂>0</连堂>"
                          "<间隔>9</间隔></最大课时>")
               .repeated(45) +
           QStringLiteral("</最值>"),
       "V6.0",
       [] {
         // Rows 0 to 40 are kept, so 4 of the 45 rows are dropped. Row 0 holds on to the gap of 9
         // from the file; in rows 1 to 40 the gap is worked out again and is at most 2.
         EXPECT_EQ(M.最值.日[0], 30);
         EXPECT_EQ(M.最值.日[40], 30);
         EXPECT_EQ(M.最值.间隔[0], 9);
         for (int i = 1; i <= 40; ++i) EXPECT_LE(M.最值.间隔[size_t(i)], 2);
       }},
  };
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The order matters: the reset wipes the case before, then this case's own values go in, then
    // the file is read over them.
    ResetSchool(5, 4, 1);
    c.before();
    Open(c.sys, QString(), c.version);
    c.check();
  }
}

// ---- classes, cells and subjects ----------------------------------------------

QString cell(const QString& inner) {
  // A cell is a 课表 element within the class's own 课表 element, so callers add the outer pair
  // themselves.
  return QStringLiteral("<课表>") + inner + QStringLiteral("</课表>");
}

// A cell's lock is a flag, whatever number the file gives (a byte holds
// it); its double mark and combined-course mark keep every 16-bit value,
// and a save writes back what was read.
TEST_F(XmlReadTest, ACellLockIsAFlagAndItsNumbersKeepTheirValues) {
  const struct {
    // Cutting 300 straight down to a byte would give 44, and -32768 would give 0, an unlocked
    // cell; both have to read as -1.
    const char* lock;
    qint16 read;  // 锁定 from a cell that held 0
  } locks[] = {{"300", -1}, {"-32768", -1}, {"32767", -1}, {"5", -1},
               {"-1", -1},  {"0", 0},       {"True", -1},  {"FALSE", 0}};
  // Each number is also written negated, so the lowest is -32767, whose opposite 32767 still fits
  // 16 bits; that of -32768 would not.
  const qint16 numbers[] = {300, -32767, 32767, -2, 3};
  QString cells;
  for (size_t i = 0; i < 35; ++i) {
    // Eight cells get a lock text; the other 27 have no lock element and must read as 0.
    const QString lock = i < std::size(locks) ? QString::fromUtf8(locks[i].lock) : QString();
    // Five numbers go round through 35 cells, so cell 7 takes entry 2: 连堂 is 32767 and 特殊 is
    // -32767.
    const qint16 n = numbers[i % std::size(numbers)];
    cells += cell(QStringLiteral("<连堂>%1</连堂><特殊>%2</特殊>").arg(n).arg(-n) +
                  (lock.isEmpty() ? QString() : QStringLiteral("<锁定>%1</锁定>").arg(lock)));
  }
  Open(k5x7, QStringLiteral("<班><班><班名>1班</班名><课表>") + cells +
                 QStringLiteral("</课表></班></班>"));
  const auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    ASSERT_EQ(M.Classes.size(), 1);
    const QList<CellRecord>& k = M.Classes[0].课表;
    ASSERT_EQ(k.size(), 35);
    for (size_t i = 0; i < 35; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(k[qsizetype(i)].锁定, i < std::size(locks) ? locks[i].read : 0);
      const qint16 n = numbers[i % std::size(numbers)];
      EXPECT_EQ(k[qsizetype(i)].连堂, n);
      EXPECT_EQ(k[qsizetype(i)].特殊, qint16(-n));
    }
  };
  check("read");
  const QString saved = dir.filePath(QStringLiteral("saved.ykb"));
  ASSERT_TRUE(CloseXML(saved));
  // Without this the values of the first read could pass for those read again.
  ResetSchool();
  ASSERT_EQ(OpenXML(saved), XmlOpenResult::Opened);
  check("saved and read again");
}

TEST_F(XmlReadTest, CellsConvertAndTheRepairSizesThem) {
  // The first class has 4 + 32 = 36 cell elements, one more than the week holds; the second has
  // 34, one fewer.
  const QString cells = cell(QStringLiteral("<课程>语文</课程><锁定>True</锁定><连堂>1.5</连堂>")) +
                        cell(QStringLiteral("<锁定>false</锁定><连堂>abc</连堂>")) +
                        cell(QStringLiteral("<锁定>1</锁定><教师>张三 李四</教师><特殊>1</特殊>")) +
                        cell(QStringLiteral("<锁定></锁定>")) + cell(QString()).repeated(32);
  Open(k5x7, QStringLiteral("<班><班><班名>1班</班名><课表>") + cells +
                 QStringLiteral("</课表></班><班><班名>2班</班名><课表>") +
                 cell(QString()).repeated(34) + QStringLiteral("</课表></班></班>"));
  ASSERT_EQ(M.Classes.size(), 2);
  const QList<CellRecord>& k = M.Classes[0].课表;
  ASSERT_EQ(k.size(), 35);  // the 36th cell element is dropped
  EXPECT_EQ(k[0].课程, QStringLiteral("语文"));
  EXPECT_EQ(k[0].锁定, -1);
  // A fraction is rounded, 1.5 to 2, while the word abc in the next cell leaves 0.
  EXPECT_EQ(k[0].连堂, 2);
  EXPECT_EQ(k[1].锁定, 0);
  EXPECT_EQ(k[1].连堂, 0);
  // The 1 in the file becomes the model's flag value -1, as True does; the empty lock element
  // further down leaves its cell unlocked.
  EXPECT_EQ(k[2].锁定, -1);
  EXPECT_EQ(k[2].教师, QStringLiteral("张三 李四"));
  EXPECT_EQ(k[2].特殊, 1);
  EXPECT_EQ(k[3].锁定, 0);
  EXPECT_EQ(M.Classes[1].课表.size(), 35);  // 34 + one blank
  for (qsizetype m = 0; m < 34; ++m) EXPECT_EQ(M.Classes[1].课表[m].OwnerClass, 1);
}

TEST_F(XmlReadTest, ListsAreOverwrittenInPlaceKeepingTheFirstRecord) {
  ResetSchool(5, 7, 1);
  for (const char* c : {"1班", "2班", "3班"})
    AddTinyClass(QStringLiteral("初一级"), QString::fromUtf8(c));
  M.Classes[0].班主任 = QStringLiteral("老王");
  M.Classes[1].班主任 = QStringLiteral("老李");
  M.Classes[0].科目[0].GroupList = QStringLiteral("g");
  M.Classes[0].科目[0].主科 = 2;
  M.Rooms[0].名称 = QStringLiteral("旧教室");
  Open(k5x7, QStringLiteral("<班><班><班名>1班</班名><ID>5</ID><科目><科目><名称>语文</名称></科目>"
                            "<科目><名称>数学</名称></科目></科目></班>"
                            "<班><班名>2班</班名></班></班>"));
  ASSERT_EQ(M.Classes.size(), 2);
  // Record 0 is overwritten, not replaced, so fields the file leaves out keep their former values:
  // 老王 stays. Record 1 starts blank, and 老李 is gone. The subjects of class 0 follow the same rule.
  EXPECT_EQ(M.Classes[0].班主任, QStringLiteral("老王"));
  EXPECT_EQ(M.Classes[1].班主任, QString());
  EXPECT_EQ(M.Classes[0].ID, 5);
  // The class without an ID element is given one, here 6, next to the 5 read for the first class.
  EXPECT_EQ(M.Classes[1].ID, 6);
  ASSERT_EQ(M.Classes[0].科目.size(), 2);
  EXPECT_EQ(M.Classes[0].科目[0].GroupList, QStringLiteral("g"));
  EXPECT_EQ(M.Classes[0].科目[0].主科, 2);
  EXPECT_EQ(M.Classes[0].科目[1].主科, 0);
  // A new class without subject elements gets one blank subject.
  ASSERT_EQ(M.Classes[1].科目.size(), 1);
  EXPECT_EQ(M.Classes[1].科目[0].名称, QString());
  // No 教室 section: the rooms stay.
  EXPECT_EQ(M.Rooms[0].名称, QStringLiteral("旧教室"));
}

TEST_F(XmlReadTest, NoClassSectionLeavesTheClasses) {
  ResetSchool(5, 7, 1);
  for (const char* c : {"1班", "2班"}) AddTinyClass(QStringLiteral("初一级"), QString::fromUtf8(c));
  // An empty section counts as no section: it does not cut the list down to nothing.
  Open(k5x7, QStringLiteral("<班/>"));
  ASSERT_EQ(M.Classes.size(), 2);
  EXPECT_EQ(M.Classes[1].班名, QStringLiteral("2班"));
}

QString subject(const QString& inner) {
  return QStringLiteral(
             "<班><班><班名>1班</班名><年级名>初一级</年级名><科目><科目><名称>语文</名称>") +
         inner +
         QStringLiteral("</科目></科目></班></班><年级><年级><名称>初一级</名称></年级></年级>");
}
// The case below that leaves these four lists out gets a 日最大课时 above 0 from the limit tables;
// cases on other lists add them to stay clear of that step.
const QString kAllLimits = QStringLiteral(
    "<日最大课时>0,0,0</日最大课时><间隔天数>0,0,0</间隔天数><上午最大课时数>0,0,0</上午最大课时数>"
    "<下午最大课时数>0,0,0</下午最大课时数>");

TEST_F(XmlReadTest, SubjectListsAndRequirementCodes) {
  struct Case {
    const char* name;
    QString inner;
    std::function<void(const ClassSubjectRecord&)> check;
  } cases[] = {
      {"single entry sets lesson type 0", QStringLiteral("<课时>5</课时><折算/>") + kAllLimits,
       [](const ClassSubjectRecord& s) {
         ASSERT_EQ(s.TypeSettings.size(), 3);
         EXPECT_EQ(s.TypeSettings[0].课时, 5);
         EXPECT_EQ(s.TypeSettings[1].课时, 0);
         EXPECT_EQ(s.TypeSettings[0].折算, 0);  // present but empty: kept
       }},
      {"extra entries ignored, non-number keeps",
       QStringLiteral("<课时>5,x,1,7</课时>") + kAllLimits,
       [](const ClassSubjectRecord& s) {
         // A word costs only its own entry: x leaves entry 1 at 0, reading goes on with 1 for
         // entry 2, and 7 has no lesson type to go to.
         EXPECT_EQ(s.TypeSettings[0].课时, 5);
         EXPECT_EQ(s.TypeSettings[1].课时, 0);
         EXPECT_EQ(s.TypeSettings[2].课时, 1);
         EXPECT_EQ(s.TypeSettings[2].折算, 100);  // missing: 100
       }},
      {"texts split at every comma",
       QStringLiteral("<分组>1/2,3</分组><课时分布>x</课时分布><尽量排>1,-1</尽量排>") + kAllLimits,
       [](const ClassSubjectRecord& s) {
         EXPECT_EQ(s.TypeSettings[0].分组, QStringLiteral("1/2"));
         EXPECT_EQ(s.TypeSettings[1].分组, QStringLiteral("3"));
         EXPECT_EQ(s.TypeSettings[2].分组, QString());
         EXPECT_EQ(s.TypeSettings[0].课时分布, QStringLiteral("x"));
         EXPECT_EQ(s.TypeSettings[0].尽量排, 1);
         EXPECT_EQ(s.TypeSettings[1].尽量排, -1);
       }},
      {"missing limit list: the limit tables are applied", QStringLiteral("<课时>5,0,0</课时>"),
       [](const ClassSubjectRecord& s) { EXPECT_GT(s.TypeSettings[0].日最大课时, 0); }},
      {"requirement codes", QStringLiteral("<特殊>1||9</特殊>") + kAllLimits,
       [](const ClassSubjectRecord& s) {
         // The text 1||9 gives codes 1, 0 and 9, the empty piece counting as 0. The list is filled
         // up to 35 cells, so 33 of them are 0.
         ASSERT_EQ(s.特殊.size(), 35);
         EXPECT_EQ(s.特殊.mid(0, 4), QList<qint16>({1, 0, 9, 0}));
         EXPECT_EQ(s.特殊.count(0), 33);
       }},
      {"requirement text with a word changes no code",
       QStringLiteral("<特殊>1|a</特殊>") + kAllLimits,
       [](const ClassSubjectRecord& s) { EXPECT_EQ(s.特殊.count(1), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Needed in each round: the first class and its first subject are overwritten in place, so
    // values of the case before could stay.
    ResetSchool(5, 7, 1);
    Open(k5x7 + k3Types, subject(c.inner));
    ASSERT_EQ(M.Classes.size(), 1);
    ASSERT_EQ(M.Classes[0].科目.size(), 1);
    c.check(M.Classes[0].科目[0]);
  }
}

TEST_F(XmlReadTest, NumbersOfEveryLengthInSubjectLists) {
  ResetSchool(5, 7, 1);
  Open(k5x7 + k3Types,
       subject(QStringLiteral("<课时>9999,10000,-32768</课时><连堂>-9999,0012, 3 </连堂>"
                              "<特殊>9999|12345|32767|0007|| 8 </特殊>") +
               kAllLimits));
  ASSERT_EQ(M.Classes.size(), 1);
  const ClassSubjectRecord& s = M.Classes[0].科目[0];
  EXPECT_EQ(s.TypeSettings[0].课时, 9999);
  EXPECT_EQ(s.TypeSettings[1].课时, 10000);
  EXPECT_EQ(s.TypeSettings[2].课时, -32768);
  EXPECT_EQ(s.TypeSettings[0].连堂, -9999);
  EXPECT_EQ(s.TypeSettings[1].连堂, 12);
  EXPECT_EQ(s.TypeSettings[2].连堂, 3);
  // The empty fifth piece holds its place as 0, so the 8 behind it lands in cell 5; cell 6, past
  // the text, is 0.
  EXPECT_EQ(s.特殊.mid(0, 7), QList<qint16>({9999, 12345, 32767, 7, 0, 8, 0}));
  // A code beyond 16 bits leaves the whole list unread.
  ResetSchool(5, 7, 1);
  Open(k5x7 + k3Types, subject(QStringLiteral("<特殊>1|32768</特殊>") + kAllLimits));
  EXPECT_EQ(M.Classes[0].科目[0].特殊.count(1), 0);
}

// Plain integers are read in place; every text, plain or not, reads as
// the full conversion reads it.
TEST(WholeNumbers, ReadInPlaceAsTheFullConversionReadsThem) {
  // The full conversion supplies the expected value, so the list can mix plain and odd texts: the
  // ends of the 16-bit range and one past them, signs, blanks, fractions, an exponent, hex and
  // full-width digits.
  const char* const texts[] = {"0",     "7",      "-0",    "0012",   "9999",      "-9999",
                               "32767", "-32768", "32768", "-32769", "000000012", "1234567890",
                               "",      "-",      "+5",    " 5",     "5 ",        "1.5",
                               "2.5",   "1e3",    "&H10",  "5a",     "--5",       "１２"};
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    const QString s = QString::fromUtf8(t);
    EXPECT_EQ(xmlfile::Int16Of(s), conv::ToInt16(s));
    // mid(0) is the whole text as a view, which picks the QStringView form; the next check reads
    // the same text as UTF-8 bytes.
    EXPECT_EQ(xmlfile::Int16Of(QStringView(s).mid(0)), conv::ToInt16(s));
    EXPECT_EQ(xmlfile::Int16OfPiece(std::string_view(t)), conv::ToInt16(s));
  }
}

TEST_F(FilesTest, OccupancyNumbersOfEveryLength) {
  ResetSchool(5, 7, 1);
  AddTinyTeacher(QStringLiteral("张三"));
  TeacherKBText(0, QStringLiteral("9999,10000,-9999,-10000,32767,-32768,00001,-0,32768,5"));
  // 32768 does not fit and ends the reading, so the last two entries are 0 and the 5 is not taken.
  EXPECT_EQ(M.Teachers[0].课表.mid(0, 10),
            QList<qint16>({9999, 10000, -9999, -10000, 32767, -32768, 1, 0, 0, 0}));
}

// ---- groups, grades, rooms, combined courses, teachers ------------------------

TEST_F(XmlReadTest, GroupsReadingRules) {
  ResetSchool(5, 7, 1);
  M.Groups[0].名称 = QStringLiteral("旧组");
  M.Groups[0].Template.教师 = QStringLiteral("老师");
  M.Groups.append(GroupRecord{});
  M.Groups.append(GroupRecord{});
  Open(k5x7 + k3Types +
       QStringLiteral("<科目组><科目组><是否科目>True</是否科目><主科>副科</主科><折算>50</折算>"
                      "<特殊情况科目>|1||9</特殊情况科目>") +
       kAllLimits +
       QStringLiteral("</科目组>"
                      "<科目组><名称>数学</名称><是否科目>0</是否科目><主科>2</主科>") +
       kAllLimits + QStringLiteral("</科目组></科目组>"));
  ASSERT_EQ(M.Groups.size(), 2);
  const GroupRecord& a = M.Groups[0];
  // The file gives this group no 名称, so the name set before the load is the one its template
  // shows.
  EXPECT_EQ(a.Template.名称, QStringLiteral("旧组"));
  EXPECT_EQ(a.Template.教师, QStringLiteral("老师"));
  EXPECT_EQ(a.是否科目, -1);
  EXPECT_EQ(a.Template.主科, 0);
  ASSERT_EQ(a.Template.TypeSettings.size(), 3);
  EXPECT_EQ(a.Template.TypeSettings[0].折算, 50);
  // The 折算 element is there with one entry, so the next type keeps 0; the second group has no such
  // element and gets 100.
  EXPECT_EQ(a.Template.TypeSettings[1].折算, 0);
  ASSERT_EQ(a.Template.特殊.size(), 35);
  EXPECT_EQ(a.Template.特殊.mid(0, 5), QList<qint16>({0, 1, 0, 9, 0}));
  const GroupRecord& b = M.Groups[1];
  EXPECT_EQ(b.Template.名称, QStringLiteral("数学"));
  EXPECT_EQ(b.是否科目, 0);
  EXPECT_EQ(b.Template.主科, 2);
  EXPECT_EQ(b.Template.TypeSettings[2].折算, 100);
  // Without the 特殊情况科目 element the list stays empty instead of being filled with 35 zeros.
  EXPECT_TRUE(b.Template.特殊.isEmpty());
}

TEST_F(XmlReadTest, CoursesGradesAndRooms) {
  ResetSchool(5, 7, 1);
  M.Rooms[0].班数 = 3;
  // 39 times "1," and a last 1 make 40 entries for a week of 35 cells; the five too many are cut
  // off.
  Open(k5x7, QStringLiteral("<特殊课程><课程><课表>") + QStringLiteral("1,").repeated(39) +
                 QStringLiteral("1</课表><周>-1</周><教师>张三|李四</教师><班级/></课程>"
                                "<课程><课表>1,,1</课表><教师/></课程></特殊课程>"
                                "<年级><年级><名称>初一级</名称><简称>初一.</简称></年级>"
                                "<年级><名称>初二级</名称><简称>a.b</简称><ID>4</ID></年级></年级>"
                                "<教室><教室><名称>实验室</名称><班数>x</班数></教室></教室>"));
  ASSERT_EQ(M.SpecialCourses.size(), 2);
  EXPECT_EQ(M.SpecialCourses[0].课表, QList<qint16>(35, 1));
  EXPECT_EQ(M.SpecialCourses[0].周, -1);
  EXPECT_EQ(M.SpecialCourses[0].教师, QStringList({"张三", "李四"}));
  // Splitting an empty QString gives one empty text by default, while an empty element must yield
  // no entry at all.
  EXPECT_TRUE(M.SpecialCourses[0].班级.isEmpty());
  ASSERT_EQ(M.SpecialCourses[1].课表.size(), 35);
  EXPECT_EQ(M.SpecialCourses[1].课表.mid(0, 4), QList<qint16>({1, 0, 1, 0}));
  EXPECT_EQ(M.SpecialCourses[1].周, 0);
  EXPECT_TRUE(M.SpecialCourses[1].教师.isEmpty());
  ASSERT_EQ(M.Grades.size(), 2);
  // The dot after 一 becomes the full-width ．, the one between Latin letters stays.
  EXPECT_EQ(M.Grades[0].简称, QStringLiteral("初一．"));
  EXPECT_EQ(M.Grades[1].简称, QStringLiteral("a.b"));
  EXPECT_GE(M.Grades[0].ID, 1);  // given by the repair
  EXPECT_EQ(M.Grades[1].ID, 4);
  EXPECT_EQ(M.Rooms[0].班数, 3);
}

TEST_F(XmlReadTest, TeachersReadingRules) {
  ResetSchool(5, 7, 1);
  AddTinyClass(QStringLiteral("初一级"), QStringLiteral("1班"));
  for (int i = 0; i < 10; ++i) AddTinyTeacher(QStringLiteral("T%1").arg(i));
  M.Teachers[0].性别 = 2;
  M.Teachers[0].大课 = QList<qint16>(35, 0);
  M.Teachers[0].大课[5] = 1;
  M.Teachers[0].课表[5] = 0;  // a combined lesson survives the repair
  // 张三 teaches cell 0 here, 李四 and 王五 nothing; the repair checks the teachers' own lists against
  // these cells.
  const QString cls = QStringLiteral("<班><班><班名>1班</班名><年级名>初一级</年级名><课表>") +
                      cell(QStringLiteral("<课程>语文</课程><教师>张三</教师>")) +
                      cell(QString()).repeated(34) + QStringLiteral("</课表></班></班>");
  Open(k5x7, cls + QStringLiteral("<教师><教师><姓名>张三</姓名><锁定>True</锁定><课表/>"
                                  "<大课>1|0</大课></教师>"
                                  "<教师><姓名>李四</姓名><课表/></教师>"
                                  "<教师><姓名>王五</姓名><课表>0,0,,0</课表></教师></教师>"));
  ASSERT_EQ(M.Teachers.size(), 3);
  const TeacherRecord& a = M.Teachers[0];
  EXPECT_EQ(a.性别, 2);  // kept from the former first teacher
  EXPECT_EQ(a.锁定, -1);
  ASSERT_EQ(a.大课.size(), 35);
  EXPECT_EQ(a.大课[0], 1);
  // The text 1|0 sets entries 0 and 1 only, so the mark in cell 5 is still the one from before the
  // load.
  EXPECT_EQ(a.大课[5], 1);
  EXPECT_EQ(a.课表[5], 0);
  EXPECT_EQ(M.Teachers[1].课表, QList<qint16>(35, -1));
  EXPECT_EQ(M.Teachers[1].大课, QList<qint16>(35, 0));
  // Entries the cells do not confirm are freed by the repair.
  EXPECT_EQ(M.Teachers[2].课表, QList<qint16>(35, -1));
}

// A school may have as many teachers as the 16-bit indexes hold at the
// week of 7 days × 12 periods × 4 weeks; past that bound of teacher cells,
// at any week, the file is not read.
TEST_F(XmlReadTest, AsManyTeachersAsTheIndexesHoldAtTheLargestWeeks) {
  struct Case {
    int days, periods, weeks, teachers;
    bool opens;
  };
  // The bound is 32767 teachers × 336 cells (7 × 12 × 4) = 11,009,712 teacher cells. With 13
  // periods a week has 364 cells: 30246 teachers make 11,009,544 and fit, 30247 make 11,009,908
  // and do not.
  const Case cases[] = {
      {7, 12, 4, 12485, true}, {7, 12, 4, 32767, true},  {7, 12, 4, 32768, false},
      {7, 13, 4, 30246, true}, {7, 13, 4, 30247, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.days << "×" << c.periods << "×" << c.weeks << ", "
                                    << c.teachers << " teachers");
    ResetSchool();
    const QString week = QStringLiteral("<日课时>%1</日课时><周数>%2</周数><上课天数>%3</上课天数>")
                             .arg(c.periods)
                             .arg(c.weeks)
                             .arg(c.days);
    QString rest =
        QStringLiteral("<班><班><班名>1班</班名><年级名>初一级</年级名></班></班><教师>");
    for (int t = 0; t < c.teachers; ++t)
      rest += QStringLiteral("<教师><姓名>T%1</姓名><ID>%2</ID></教师>").arg(t).arg(t + 1);
    rest += QStringLiteral("</教师>");
    const QString path = Write(QStringLiteral("t.ykb"), Doc(week, rest));
    EXPECT_EQ(OpenXML(path) == XmlOpenResult::Opened, c.opens);
    if (c.opens) {
      EXPECT_EQ(M.Teachers.size(), c.teachers);
      EXPECT_EQ(M.Teachers.last().课表.size(), c.days * c.periods * c.weeks);
    } else {
      // A refused file leaves the model as ResetSchool made it, with its one teacher.
      EXPECT_EQ(M.Teachers.size(), 1);
    }
  }
}

}  // namespace
}  // namespace zu::test
