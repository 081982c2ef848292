// The reasons the full-automatic run gives for a course it could not finish:
// each one a sentence naming the teacher, room, course or lock.

#include <functional>

#include "FullAutoFixture.h"

namespace zu::test {
namespace {

const QString 机房 = QStringLiteral("机房");

class RunReasonsTest : public FullAutoFixture {
 public:
  // The reason line under the unfinished line of the class's course.
  QString ReasonOf(const QString& course) const {
    const QStringList lines = recorder.unfinished.split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
      if (lines[i].startsWith(QStringLiteral("一年级一班") + course + QStringLiteral("还有")))
        return lines[i + 1];
    return {};
  }
  // The result of a run that placed nothing.
  void ResultOnly() {
    FullAutoRun run = SeededRun(1);
    run.SetUp();
    run.Result();
  }
  static void AddRoom(qint16 classes, const QString& arrangement = {}) {
    AddTinyRoom(机房, classes, arrangement);
  }
  qint16 wang() const { return FindTeacher(QStringLiteral("王五")); }
};

TEST_F(RunReasonsTest, LockedTeacherIsNamedInWords) {
  // 李四 locked, his 数学 a must-lesson on slot 3, one of his lessons in
  // 二班 and one of 一班's cells locked.
  PutLesson(other, 7, 数学);
  Course(ban, sx).特殊[3] = 9;
  Cell(ban, 0).锁定 = -1;
  Teacher(li).锁定 = -1;
  ASSERT_TRUE(SeededRun(3).Run());
  const QString why = ReasonOf(数学);
  EXPECT_TRUE(why.startsWith(QStringLiteral("  原因："))) << recorder.unfinished.toStdString();
  EXPECT_TRUE(why.contains(QStringLiteral("教师李四的课表已经被锁定("))) << why.toStdString();
  EXPECT_TRUE(why.contains(QStringLiteral("教师李四在别班上课(1节)"))) << why.toStdString();
  EXPECT_TRUE(why.contains(QStringLiteral("课已锁定(1节)"))) << why.toStdString();
  EXPECT_FALSE(why.contains(QStringLiteral("规则"))) << why.toStdString();
  // The placement test keeps its own sentence.
  qint16 partner = -99, mode = -1, level = -1;
  EXPECT_EQ(CanPlaceLesson(ban, 1, sx, partner, mode, level), 61);
  EXPECT_EQ(M.VerdictText, QStringLiteral("此教师的课表已经被锁定"));
}

TEST_F(RunReasonsTest, EveryRefusalIsASentence) {
  struct Case {
    const char* course;
    std::function<void()> arrange;
    const char* reason;
  };
  const auto forbidSlot0 = [] {
    QStringList entries(20);
    entries[0] = QStringLiteral("1");
    return entries.join(u'|');
  };
  const Case cases[] = {
      {"英语", [this] { Teacher(wang()).锁定 = -1; }, "教师王五的课表已经被锁定(20节)"},
      {"数学", [this] { PutLesson(other, 0, 数学); }, "教师李四在别班上课(1节)"},
      {"数学",
       [this] {
         M.极限参数[0] = 1;
         PutLesson(other, 0, 数学);
       },
       "教师李四当天课时已满(3节)"},
      {"英语", [&] { Teacher(wang()).特殊情况 = forbidSlot0(); }, "教师王五不排课(1节)"},
      {"英语",
       [&] {
         QStringList entries(20);
         entries[0] = QStringLiteral("李四");
         Teacher(wang()).特殊情况 = entries.join(u'|');
         PutLesson(other, 0, 数学);
       },
       "教师王五与不能同时上课的教师冲突(1节)"},
      {"英语",
       [this] {
         Teacher(wang()).大课 = QList<qint16>(20, 0);
         Teacher(wang()).大课[0] = 1;
         Teacher(wang()).课表[0] = 0;
       },
       "教师王五上大课(1节)"},
      {"英语",
       [this] {
         AddRoom(1);
         Course(ban, yy).教室 = 机房;
         PutLesson(other, 0, 语文);
         Cell(other, 0).教室 = 机房;
       },
       "教室机房已满(1节)"},
      {"英语",
       [&] {
         AddRoom(0, forbidSlot0());
         Course(ban, yy).教室 = 机房;
       },
       "教室机房不能用(1节)"},
      {"英语", [this] { Course(ban, yy).特殊[0] = 1; }, "英语不排(1节)"},
      {"英语", [&] { M.Groups[FindGroup(英语)].特殊情况 = forbidSlot0(); },
       "英语所在的组不排课(1节)"},
      {"英语",
       [this] {
         Type0(ban, yy).日最大课时 = 1;
         PutLesson(ban, 0, 英语);
       },
       "英语每天最多1节(3节)"},
      {"英语", [this] { Cell(ban, 0).锁定 = -1; }, "课已锁定(1节)"},
      {"英语", [this] { Cell(ban, 0).特殊 = 1; }, "合班课(1节)"},
      {"英语",
       [this] {
         Cell(ban, 0).BatchMark = {英语, QStringLiteral("不准排")};
       },
       "此节被临时安排不能排英语(1节)"},
      {"英语",
       [this] {
         Cell(ban, 0).BatchMark = {QStringLiteral("王五"), QStringLiteral("不准排")};
       },
       "此节被临时安排不能由王五上(1节)"},
  };
  for (const Case& c : cases) {
    Build(1);
    M.Rooms.clear();
    c.arrange();
    ResultOnly();
    const QString why = ReasonOf(QString::fromUtf8(c.course));
    EXPECT_TRUE(why.contains(QString::fromUtf8(c.reason))) << c.reason << ": " << why.toStdString();
    EXPECT_FALSE(why.contains(QStringLiteral("规则"))) << c.reason << ": " << why.toStdString();
  }
}

}  // namespace
}  // namespace zu::test
