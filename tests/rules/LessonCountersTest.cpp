// The lesson counters asked directly, and the counts a one-class run keeps
// in step with the lessons placed, cleared, exchanged and put back.

#include "RulesFixture.h"
#include "rules/Exchange.h"
#include "rules/LessonCounters.h"
#include "rules/LessonTransaction.h"

namespace zu::test {
namespace {

class LessonCountersTest : public RulesFixture {
 public:
  // Three lesson types; cells 15 to 19 (period 3) are of type 2.
  void ThreeTypes() {
    M.所有课性质 = {QStringLiteral("正课"), QStringLiteral("早自习"), QStringLiteral("晚自习")};
    for (int c = 15; c < 20; ++c) M.课性质[c] = 2;
    for (ClassSubjectRecord& s : Cls(ban).科目) s.TypeSettings.resize(3);
  }
  // What the counters must give: a walk over the class's cells.
  int Walk(qint16 c, const QString& subject, qint16 type) {
    int n = 0;
    for (int i = 0; i < Cls(c).课表.size(); ++i)
      n += Cell(c, i).课程 == subject && M.课性质[i] == type;
    return n;
  }
};

TEST_F(LessonCountersTest, PlacedAndRemainingPerLessonType) {
  ThreeTypes();
  M.EnforceWeeklyCounts = 0;
  Course(ban, yw).TypeSettings[0].课时 = 4;
  Course(ban, yw).TypeSettings[2].课时 = 3;
  for (qint16 c : {0, 1, 2, 3, 4, 15}) Place(ban, c, yw);  // five of type 0, one of type 2
  EXPECT_EQ(PlacedCount(ban, -1, 0), 30000);
  EXPECT_EQ(PlacedCount(ban, yw, 0), 5);
  EXPECT_EQ(PlacedCount(ban, yw, 2), 1);
  EXPECT_EQ(PlacedCount(ban, sx, 0), 0);
  EXPECT_EQ(RemainingByType(ban, yw, 0), -1);  // more stand than planned
  EXPECT_EQ(RemainingByType(ban, yw, 2), 2);
  for (auto [b, km, t] : {std::tuple{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}})
    EXPECT_EQ(RemainingByType(qint16(b), qint16(km), qint16(t)), 0);
  EXPECT_EQ(RemainingBySlotType(ban, yw, 0, -1), RemainingByType(ban, yw, 0));
  EXPECT_EQ(RemainingBySlotType(ban, yw, 0, 17), 2) << "the cell's type, not the one passed";
}

TEST_F(LessonCountersTest, RemainingDoublesPerWeek) {
  Build(2);  // cell = (period × 5 + day) × 2 + week
  M.EnforceWeeklyCounts = 0;
  Course(ban, yw).TypeSettings[0].连堂 = 2;
  EXPECT_EQ(RemainingDoubles(ban, yw, 0), 2);
  Place(ban, 0, yw);  // periods 0 and 1 of day 0, week 0
  Place(ban, 10, yw);
  EXPECT_EQ(RemainingDoubles(ban, yw, 0), 1) << "a double in one week copy only";
  Place(ban, 1, yw);
  Place(ban, 11, yw);
  EXPECT_EQ(RemainingDoubles(ban, yw, 0), 0);
  Build(1);
  M.EnforceWeeklyCounts = 0;
  Course(ban, yw).TypeSettings[0].连堂 = 3;
  Place(ban, 0, yw);
  Place(ban, 5, yw);
  EXPECT_EQ(RemainingDoubles(ban, yw, 0), 1);
}

TEST_F(LessonCountersTest, SameSectionNeedsTypeFlagAndHalfDay) {
  qint16 a = 0, b = 5;  // periods 0 and 1 of day 0
  EXPECT_EQ(SameSection(a, b), -1);
  M.Periods[1].类型 = 1;  // the afternoon begins, the section flag happens to match
  EXPECT_EQ(SameSection(a, b), 0);
  M.Periods[1].类型 = 0;
  M.课性质[5] = 1;
  EXPECT_EQ(SameSection(a, b), 0);
}

TEST_F(LessonCountersTest, KeptCountsFollowEveryChange) {
  ThreeTypes();
  M.EnforceWeeklyCounts = 0;
  Place(ban, 0, yw);
  Place(ban, 15, yw);
  Place(ban, 1, sx);
  const rules::KeptCounts kept(ban);
  auto expectInStep = [&](const char* after) {
    for (const QString& subject : {QStringLiteral("语文"), QStringLiteral("数学"), QString()})
      for (qint16 t = 0; t < 3; ++t)
        EXPECT_EQ(rules::PlacedLessons(ban, subject, t), Walk(ban, subject, t))
            << after << ": " << subject.toStdString() << " type " << t;
  };
  expectInStep("counted");
  Place(ban, 2, yw);
  Place(ban, 1, yw);  // replaces 数学
  expectInStep("placed");
  ClearLesson(ban, 0, -1, 0, -1);
  expectInStep("cleared");
  SwapCells(ban, 2, 16);
  expectInStep("exchanged");
  Place(other, 3, 1);  // 李四 in 二班 at 3, locked: the exchange is put back
  Cell(other, 3).锁定 = -1;
  Place(ban, 4, sx);
  SwapCells(ban, 4, 3);
  EXPECT_EQ(Cell(ban, 4).课程, QStringLiteral("数学"));
  expectInStep("an exchange put back");
  {
    rules::LessonTransaction tx;
    Place(ban, 5, yw);
    ClearLesson(ban, 15, -1, 0, -1);
  }
  expectInStep("a transaction put back");
  ClearAutoLessons(ban, 0);
  expectInStep("emptied");
}

// The classes in a shared room as the full-automatic run keeps them agree
// with a count over the classes after placements, clears, exchanges and
// changes put back.
TEST_F(LessonCountersTest, KeptRoomCountsFollowTheLessonOperations) {
  const QString lab = QStringLiteral("实验室");
  M.Rooms.append(RoomRecord{lab, QString(), QString(), 1});
  Course(ban, yy).教室 = lab;
  Course(other, 1).教室 = lab;
  const auto counted = [&](int cell) {
    int n = 0;
    for (const ClassRecord& c : M.Classes) n += c.课表[cell].教室 == lab;
    return n;
  };
  const auto agree = [&] {
    for (int cell = 0; cell < 20; ++cell)
      if (rules::KeptClassesInRoom(lab, cell) != counted(cell)) return false;
    return true;
  };
  Place(ban, 0, yy);
  const rules::KeptRoomCounts kept;
  EXPECT_TRUE(agree());
  EXPECT_EQ(Test(1, yy), 0);
  qint16 partner = -99, mode = -1, level = -1;
  EXPECT_EQ(CanPlaceLesson(other, 0, 1, partner, mode, level), 60);
  Place(ban, 1, yy);
  Place(other, 2, 1);
  {
    rules::LessonTransaction falls;
    Place(other, 1, 1);
    ClearLesson(ban, 2, -1, 0, -1);
    SwapCellsAllWeeks(ban, 0, 3, 0);
    EXPECT_TRUE(agree());
  }
  EXPECT_TRUE(agree());
  // The teachers' occupancy came back with the lessons.
  const TeacherRecord& wang = Teacher(FindTeacher(QStringLiteral("王五")));
  EXPECT_EQ(wang.课表[0], ban);
  EXPECT_EQ(wang.课表[3], -1);
  EXPECT_EQ(Teacher(li).课表[1], -1);
  EXPECT_EQ(Teacher(li).课表[2], other);
  EXPECT_EQ(rules::KeptClassesInRoom(lab, 1), 1);
  ClearLesson(ban, 1, -1, 0, -1);
  ClearAutoLessons(other, 0);
  EXPECT_TRUE(agree());
  EXPECT_EQ(rules::KeptClassesInRoom(QStringLiteral("语音室"), 0),
            -1);  // no shared room of that name
}

}  // namespace
}  // namespace zu::test
