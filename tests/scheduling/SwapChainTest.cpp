#include "FullAutoFixture.h"
#include "scheduling/SwapChain.h"

namespace zu::test {
namespace {

class SwapChainTest : public FullAutoFixture {};

// 一班 misses its 信息 of 赵一. Each teacher may teach at the cells listed
// only (0 and 1 for most: the cells he teaches at). Where 赵一 may teach
// only at 0, held by 一班's 美术, the lessons of cells 0 and 1 change places
// along the path 一班's 美术 → 钱二's lesson at 1 in 二班 → 二班's lesson at
// 0 → …, until a class or teacher is free at the cell taken; then 信息
// takes 0. Where 赵一 teaches 二班 at 1 and may teach at 0 too, the path
// starts at that lesson and 信息 takes 1 (孙三's lesson at 0 cannot
// move). A locked lesson on the path, or
// a teacher forbidden at the cell his lesson would take, leaves all as it
// was.
TEST_F(SwapChainTest, TwoCellsChangePlacesAlongClassesAndTeachers) {
  struct Lesson {
    int cls;  // 一班, 二班, 三班
    const char *subject, *teacher;
    int at, after;  // where it stands before, and after when placed
  };
  struct Case {
    const char* name;
    QList<int> missingAllowed;  // cells 赵一 may teach at
    QList<Lesson> lessons;
    QList<int> farAllowed;  // cells 孙三 may teach at
    bool locked;            // the last lesson
    int placedAt;           // -1: not placed
  };
  const Lesson art{0, "美术", "钱二", 0, 1};
  const Lesson otherArt{1, "美术", "钱二", 1, 0};
  const Case cases[] = {
      {"two classes", {0}, {art, otherArt}, {0, 1}, false, 0},
      {"the other class's lesson locked", {0}, {art, otherArt}, {0, 1}, true, -1},
      {"three classes",
       {0},
       {art, otherArt, {1, "音乐", "孙三", 0, 1}, {2, "音乐", "孙三", 1, 0}},
       {0, 1},
       false,
       0},
      {"the far teacher forbidden at the other cell",
       {0},
       {art, otherArt, {1, "音乐", "孙三", 0, 1}},
       {0},
       false,
       -1},
      {"from the teacher's lesson elsewhere",
       {0, 1},
       {{0, "音乐", "孙三", 0, 0}, {1, "信息", "赵一", 1, 0}},
       {0},
       false,
       1},
  };
  for (const Case& c : cases) {
    Build(1);
    const qint16 bans[] = {ban, other,
                           AddTinyClass(QStringLiteral("一年级"), QStringLiteral("三班"))};
    // Only these lessons: the other courses have none.
    for (qint16 b : bans)
      for (ClassSubjectRecord& s : Cls(b).科目)
        if (!s.TypeSettings.isEmpty()) s.TypeSettings[0].课时 = 0;
    const auto allow = [&](const QString& teacher, const QList<int>& cells) {
      QStringList entries(20, QStringLiteral("1"));
      for (int x : cells) entries[x] = QString();
      Teacher(FindTeacher(teacher)).特殊情况 = entries.join(u'|');
    };
    const qint16 missing = AddTinySubject(ban, QStringLiteral("信息"), QStringLiteral("赵一"), 1);
    for (const Lesson& l : c.lessons) {
      const qint16 b = bans[l.cls];
      const QString subject = QString::fromUtf8(l.subject);
      qint16 km = FindClassSubject(b, subject);
      if (km < 0) km = AddTinySubject(b, subject, QString::fromUtf8(l.teacher), 1);
      ASSERT_EQ(Place(b, qint16(l.at), km), -1) << c.name << " " << l.subject;
    }
    allow(QStringLiteral("赵一"), c.missingAllowed);
    if (FindTeacher(QStringLiteral("钱二")) >= 0) allow(QStringLiteral("钱二"), {0, 1});
    if (FindTeacher(QStringLiteral("孙三")) >= 0) allow(QStringLiteral("孙三"), c.farAllowed);
    if (c.locked) Cell(bans[c.lessons.last().cls], c.lessons.last().at).锁定 = -1;
    // No open cell of 一班 takes it.
    for (int x = 0; x < 20; ++x)
      if (Cell(ban, x).课程.isEmpty()) {
        ASSERT_NE(Test(qint16(x), missing), 0) << c.name << " " << x;
      }

    const bool placed = c.placedAt >= 0;
    SwapChain swaps(PlacementTestsMade() + 10000);
    EXPECT_EQ(swaps.Place(ban, missing, 0), placed) << c.name;
    EXPECT_EQ(Count(ban, QStringLiteral("信息")), placed ? 1 : 0) << c.name;
    if (placed) {
      EXPECT_EQ(Cell(ban, c.placedAt).课程, QStringLiteral("信息")) << c.name;
    }
    for (const Lesson& l : c.lessons)
      EXPECT_EQ(Cell(bans[l.cls], placed ? l.after : l.at).课程, QString::fromUtf8(l.subject))
          << c.name << " " << l.subject << " of " << l.cls;
    ExpectValid();
  }
}

}  // namespace
}  // namespace zu::test
