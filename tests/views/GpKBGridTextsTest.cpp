// Who uses a classroom or group in each lesson: counts, details, the merged
// week view and the detail text of a clicked lesson.

#include "PopupSchool.h"
#include "views/GpKBGridTexts.h"

namespace zu::test {
namespace {

// Checks the text functions behind the classroom and group grid directly on the model, without
// widgets. TargetOf turns a kind and an index into a target, Gather collects one count and one
// detail string per cell for it, and MergedLabel joins the weeks of a slot from that result.
// DetailText takes the target and a cell and lists the lessons of the whole slot week by week.
class GpKBGridTextsTest : public PopupSchool {
 public:
  void SetUp() override {
    PopupSchool::SetUp();
    AddRoomAndTeams({"语文组", "班主任组"}, 2);
    M.Teachers[li].所属组 = QStringLiteral("数学组");
    AddTinyTeacher(QStringLiteral("王五"));
  }
  // Without a room argument the cell's room is set empty, so the lesson can be found through a
  // group but not through room 201.
  void Lesson(qint16 ban, int cell, const char* subject, const char* room = "") {
    PutLesson(ban, qint16(cell), QString::fromUtf8(subject));
    At(ban, cell).教室 = QString::fromUtf8(room);
  }
  // Kind 1 is a room and kind 0 a group, the same values as Gpxz in the grid.
  static gpkb::Target Room() { return gpkb::TargetOf(1, 0); }
  static gpkb::Target Group(const char* name) {
    return gpkb::TargetOf(0, FindGroup(QString::fromUtf8(name)));
  }
};

TEST_F(GpKBGridTextsTest, RoomCountsAndDetailsPerCell) {
  Lesson(a, Cell(0, 0), "语文", "201");
  Lesson(b, Cell(0, 0), "语文", "201");
  Lesson(a, Cell(1, 1), "数学", "201");
  Lesson(b, Cell(2, 0), "语文", "202");
  const gpkb::Gathered g = gpkb::Gather(Room());
  EXPECT_EQ(gpkb::Title(Room()), QStringLiteral("201的课表"));
  EXPECT_EQ(g.count[Cell(0, 0)], QStringLiteral("2"));
  EXPECT_EQ(g.detail[Cell(0, 0)], QStringLiteral("一年级1班 语文/一年级2班 语文/"));
  // A cell without lessons has an empty count, not "0".
  EXPECT_EQ(g.count[Cell(0, 1)], QString());
  EXPECT_EQ(g.count[Cell(1, 1)], QStringLiteral("1"));
  EXPECT_EQ(g.count[Cell(2, 0)], QString());
  // The lists are indexed by cell number, so they need an entry for each cell from 0 to LastCell.
  EXPECT_EQ(g.count.size(), M.LastCell + 1);
}

TEST_F(GpKBGridTextsTest, MergedViewMarksWeeksWhoseCountsDiffer) {
  Lesson(a, Cell(0, 0), "语文", "201");
  Lesson(a, Cell(1, 0), "语文", "201");
  Lesson(b, Cell(1, 1), "语文", "201");
  const gpkb::Gathered g = gpkb::Gather(Room());
  const gpkb::CellLabel differ = gpkb::MergedLabel(g, 0);
  EXPECT_EQ(differ.caption, QStringLiteral("★★"));
  EXPECT_EQ(differ.tip, QStringLiteral("一年级1班 语文/★★"));
  // Same count, other classes: the count, not the mark.
  const gpkb::CellLabel same = gpkb::MergedLabel(g, 1);
  EXPECT_EQ(same.caption, QStringLiteral("1"));
  // Although week 2 has another class, the tip holds only the details of week 1, because equal
  // counts are not told apart.
  EXPECT_EQ(same.tip, QStringLiteral("一年级1班 语文/"));
  EXPECT_EQ(gpkb::MergedLabel(g, 2).caption, QString());
  EXPECT_EQ(gpkb::WeekCell(1, 2), Cell(1, 1));
  // Weeks count from 1, and a number past the end falls back to the last one: 9 of 2 weeks gives
  // week 2.
  EXPECT_EQ(gpkb::WeekCell(1, 9), Cell(1, 1));
  // With a single week there is nothing to differ from, so the plain count appears; cell and slot
  // numbers are then the same.
  Build(1);
  M.Rooms = {RoomRecord{QStringLiteral("201"), {}, {}, 0}};
  Lesson(a, 0, "语文", "201");
  EXPECT_EQ(gpkb::MergedLabel(gpkb::Gather(Room()), 0).caption, QStringLiteral("1"));
}

TEST_F(GpKBGridTextsTest, GroupsMatchByCourseOrByTheTeachersGroups) {
  Lesson(a, Cell(0, 0), "语文");
  Lesson(a, Cell(1, 0), "数学");
  // A combined lesson: both classes, teachers joined by a blank.
  for (qint16 ban : {a, b}) {
    CellRecord& k = At(ban, Cell(2, 0));
    k.课程 = QStringLiteral("数学");
    k.教师 = QStringLiteral("李四 张三");
    k.特殊 = 1;
  }
  // Taught by someone outside both teams, so this lesson is found by its course but not by a team.
  At(b, Cell(3, 0)).课程 = QStringLiteral("语文");
  At(b, Cell(3, 0)).教师 = QStringLiteral("王五");
  struct Case {
    const char* group;
    const char* slot0;
    const char* slot1;
    const char* slot2;
    const char* slot3;
  };
  // The columns are slots 0 to 3 of week 1. Slot 2 gives 2 for both teams because the joined
  // teacher names are matched one by one, and each of the two classes has its own record.
  const Case cases[] = {
      {"语文", "1", "", "", "1"},  // subject group: by course, whoever teaches
      {"数学", "", "1", "2", ""},
      {"语文组", "1", "", "2", ""},  // combined lessons count for each class
      {"班主任组", "1", "", "2", ""},
  };
  for (const Case& c : cases) {
    const gpkb::Gathered g = gpkb::Gather(Group(c.group));
    EXPECT_EQ(g.count[Cell(0, 0)], QString::fromUtf8(c.slot0)) << c.group;
    EXPECT_EQ(g.count[Cell(1, 0)], QString::fromUtf8(c.slot1)) << c.group;
    EXPECT_EQ(g.count[Cell(2, 0)], QString::fromUtf8(c.slot2)) << c.group;
    EXPECT_EQ(g.count[Cell(3, 0)], QString::fromUtf8(c.slot3)) << c.group;
  }
  EXPECT_EQ(gpkb::Gather(Group("语文组")).detail[Cell(2, 0)],
            QStringLiteral("一年级1班 数学/一年级2班 数学/"));
}

TEST_F(GpKBGridTextsTest, NoObjectMatchesNothing) {
  // The unnamed placeholder room would otherwise match every free cell.
  M.Rooms = {RoomRecord{}};
  // The other three targets are an index below zero, a group index past the end and an unknown
  // kind.
  for (const gpkb::Target& t :
       {gpkb::TargetOf(1, 0), gpkb::TargetOf(1, -1), gpkb::TargetOf(0, 99), gpkb::TargetOf(7, 0)}) {
    const gpkb::Gathered g = gpkb::Gather(t);
    // Joining the counts makes one filled cell anywhere fail the check.
    EXPECT_EQ(g.count.join(QString()), QString());
    EXPECT_EQ(gpkb::Title(t), QString());
  }
}

TEST_F(GpKBGridTextsTest, DetailTextListsEveryWeek) {
  Lesson(a, Cell(6, 0), "语文", "201");
  Lesson(b, Cell(6, 0), "语文", "201");
  Lesson(a, Cell(6, 1), "数学", "201");
  // The last column of the text is the preset of the cell; emptied here, it leaves the week 2 line
  // ending after the blanks. Slot 6 is 1 * 5 + 1 in a five-day week from Sunday: Monday, second
  // period.
  M.预设课表[Cell(6, 1)] = QString();
  const QString expected = QStringLiteral(
      "星期一第2节\r\n"
      "\r\n  第1周\r\n"
      "    一年级1班 语文    张三    自动\r\n"
      "    一年级2班 语文    张三    自动\r\n"
      "\r\n  第2周\r\n"
      "    一年级1班 数学    李四    \r\n");
  // Any week copy of the lesson gives the same text.
  EXPECT_EQ(gpkb::DetailText(Room(), Cell(6, 0)), expected);
  EXPECT_EQ(gpkb::DetailText(Room(), Cell(6, 1)), expected);
  EXPECT_EQ(gpkb::DetailText(Room(), Cell(7, 0)),
            QStringLiteral("星期二第2节\r\n\r\n  第1周\r\n\r\n  第2周\r\n"));
  // The week 2 lesson is dropped for this team, since neither its course nor its teacher belongs
  // to it, but the heading of the week stays.
  EXPECT_EQ(gpkb::DetailText(Group("语文组"), Cell(6, 1)),
            QStringLiteral("星期一第2节\r\n"
                           "\r\n  第1周\r\n"
                           "    一年级1班 语文    张三    自动\r\n"
                           "    一年级2班 语文    张三    自动\r\n"
                           "\r\n  第2周\r\n"));
  Build(1);
  EXPECT_EQ(gpkb::DetailText(Room(), 0), QStringLiteral("星期日第1节\r\n\r\n  第1周\r\n"));
}

}  // namespace
}  // namespace zu::test
