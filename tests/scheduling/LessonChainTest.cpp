#include "FullAutoFixture.h"
#include "rules/LessonCounters.h"
#include "scheduling/LessonChain.h"

namespace zu::test {
namespace {

class LessonChainTest : public FullAutoFixture {};

// 机房 holds one class. 一班 misses its 信息, which may stand at cell 0
// only, where 二班 has 信息; 二班's may also stand at 1, where 三班 has it,
// and 三班's at the cells listed. With a room, each class has its own
// teacher, free at those cells only; with one teacher for the three, no
// room, the course's own requirements allow those cells. The lessons move
// along that chain to a cell the room or the teacher has free, or nothing
// changes.
TEST_F(LessonChainTest, LessonsOfASharedRoomOrTeacherMoveOnToMakeAPlace) {
  struct Case {
    const char* name;
    bool teacher;           // one teacher for the three, no room
    QList<int> second;      // cells 二班's teacher may teach at
    QList<int> third;       // and 三班's
    bool locked;            // 三班's 信息
    int secondAt, thirdAt;  // where they stand after, when placed
  };
  const Case cases[] = {
      {"room: one move", false, {0, 3}, {1}, false, 3, 1},
      {"room: two moves", false, {0, 1}, {1, 2}, false, 1, 2},
      {"room: the far end locked", false, {0, 1}, {1, 2}, true, 0, 1},
      {"room: no free place at the far end", false, {0, 1}, {1}, false, 0, 1},
      {"teacher: one move", true, {0, 3}, {1}, false, 3, 1},
      {"teacher: two moves", true, {0, 1}, {1, 2}, false, 1, 2},
      {"teacher: the far end locked", true, {0, 1}, {1, 2}, true, 0, 1},
      {"teacher: no free place at the far end", true, {0, 1}, {1}, false, 0, 1},
  };
  for (const Case& c : cases) {
    Build(1);
    const QString room = AddTinyRoom(QStringLiteral("机房"), 1);
    const qint16 third = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("三班"));
    const QString teachers[] = {QStringLiteral("赵一"), QStringLiteral("钱二"),
                                QStringLiteral("孙三")};
    const QList<int> allowed[] = {{0}, c.second, c.third};
    const qint16 bans[] = {ban, other, third};
    qint16 kms[3];
    for (int i = 0; i < 3; ++i) {
      kms[i] = AddTinySubject(bans[i], QStringLiteral("信息"), teachers[c.teacher ? 0 : i], 1);
      if (c.teacher) {
        ClassSubjectRecord& s = Course(bans[i], kms[i]);
        s.特殊 = QList<qint16>(20, 1);
        for (int x : allowed[i]) s.特殊[x] = 0;
        continue;
      }
      Course(bans[i], kms[i]).教室 = room;
      QStringList entries(20, QStringLiteral("1"));
      for (int x : allowed[i]) entries[x] = QString();
      Teacher(FindTeacher(teachers[i])).特殊情况 = entries.join(u'|');
    }
    // Only the 信息 lessons: the other courses have none.
    for (qint16 b : bans)
      for (ClassSubjectRecord& s : Cls(b).科目)
        if (s.名称 != QStringLiteral("信息")) s.TypeSettings[0].课时 = 0;
    Place(other, 0, kms[1]);
    Place(third, 1, kms[2]);
    if (c.locked) Cell(third, 1).锁定 = -1;
    ASSERT_EQ(Cell(other, 0).课程, QStringLiteral("信息")) << c.name;
    ASSERT_EQ(Cell(third, 1).课程, QStringLiteral("信息")) << c.name;
    ASSERT_NE(Test(0, kms[0]), 0) << c.name;

    const bool placed = c.secondAt != 0;
    LessonChain chain(PlacementTestsMade() + 100000);
    EXPECT_EQ(chain.Place(ban, kms[0], 0), placed) << c.name;
    EXPECT_EQ(Count(ban, QStringLiteral("信息")), placed ? 1 : 0) << c.name;
    if (placed) {
      EXPECT_EQ(Cell(ban, 0).课程, QStringLiteral("信息")) << c.name;
    }
    EXPECT_EQ(Cell(other, c.secondAt).课程, QStringLiteral("信息")) << c.name;
    EXPECT_EQ(Cell(third, c.thirdAt).课程, QStringLiteral("信息")) << c.name;
    EXPECT_EQ(Count(other, QStringLiteral("信息")), 1) << c.name;
    EXPECT_EQ(Count(third, QStringLiteral("信息")), 1) << c.name;
    ExpectValid();
  }
}

// 一班 misses its 信息 of 赵一, which may stand at cell 0 only, where 赵一
// teaches 二班. His lesson there may go to cell 1 of 二班 only, whose
// lesson, of another teacher, then takes cell 0, where that teacher
// teaches a third class; and so on, each move of two teachers' lessons in
// one class, until a cell with a place is reached, or nothing changes;
// within the work given.
TEST_F(LessonChainTest, LessonsOfTwoTeachersMoveTogetherToMakeAPlace) {
  struct Lesson {
    int cls;  // 一班, 二班, 三班, 四班
    const char *subject, *teacher;
    QList<int> allowed;  // cells the course may stand at
    int at, after;       // where it stands before, and after when placed
  };
  struct Case {
    const char* name;
    QList<Lesson> lessons;
    bool locked;  // the last lesson
    bool placed;
    quint64 work = 100000;  // placement tests the chains may make
  };
  const Lesson second{1, "信息", "赵一", {0, 1}, 0, 1};
  const Lesson secondArt{1, "美术", "钱二", {0, 1}, 1, 0};
  const Case cases[] = {
      {"two teachers", {second, secondArt, {2, "美术", "钱二", {0, 2}, 0, 2}}, false, true},
      {"the far end locked", {second, secondArt, {2, "美术", "钱二", {0, 2}, 0, 2}}, true, false},
      {"no free place at the far end",
       {second, secondArt, {2, "美术", "钱二", {0}, 0, 0}},
       false,
       false},
      {"three teachers",
       {second,
        secondArt,
        {2, "美术", "钱二", {0, 2}, 0, 2},
        {2, "音乐", "孙三", {0, 2}, 2, 0},
        {3, "音乐", "孙三", {0, 3}, 0, 3}},
       false,
       true},
      // Tried moves judged without making them: a few placement tests each.
      {"two teachers, in the work of a few moves",
       {second, secondArt, {2, "美术", "钱二", {0, 2}, 0, 2}},
       false,
       true,
       55},
  };
  for (const Case& c : cases) {
    Build(1);
    const qint16 bans[] = {ban, other,
                           AddTinyClass(QStringLiteral("一年级"), QStringLiteral("三班")),
                           AddTinyClass(QStringLiteral("一年级"), QStringLiteral("四班"))};
    const auto allow = [](ClassSubjectRecord& s, const QList<int>& cells) {
      s.特殊 = QList<qint16>(20, 1);
      for (int x : cells) s.特殊[x] = 0;
    };
    // Only these lessons: the other courses have none.
    for (qint16 b : bans)
      for (ClassSubjectRecord& s : Cls(b).科目)
        if (!s.TypeSettings.isEmpty()) s.TypeSettings[0].课时 = 0;
    const qint16 missing = AddTinySubject(ban, QStringLiteral("信息"), QStringLiteral("赵一"), 1);
    allow(Course(ban, missing), {0});
    for (const Lesson& l : c.lessons) {
      const qint16 b = bans[l.cls];
      const qint16 km =
          AddTinySubject(b, QString::fromUtf8(l.subject), QString::fromUtf8(l.teacher), 1);
      allow(Course(b, km), l.allowed);
      ASSERT_EQ(Place(b, qint16(l.at), km), -1) << c.name << " " << l.subject;
    }
    if (c.locked) Cell(bans[c.lessons.last().cls], c.lessons.last().at).锁定 = -1;
    ASSERT_NE(Test(0, missing), 0) << c.name;

    LessonChain chain(PlacementTestsMade() + c.work);
    EXPECT_EQ(chain.Place(ban, missing, 0), c.placed) << c.name;
    EXPECT_EQ(Cell(ban, 0).课程, c.placed ? QStringLiteral("信息") : QString()) << c.name;
    for (const Lesson& l : c.lessons) {
      const QString subject = QString::fromUtf8(l.subject);
      EXPECT_EQ(Cell(bans[l.cls], c.placed ? l.after : l.at).课程, subject)
          << c.name << " " << l.subject << " of " << l.cls;
      EXPECT_EQ(Count(bans[l.cls], subject), 1) << c.name;
    }
    ExpectValid();
  }
}

}  // namespace
}  // namespace zu::test
