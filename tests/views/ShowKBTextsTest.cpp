// What the cells of a pop-up timetable show: texts per mode and week view,
// tips, colours, combined lessons and finding the object again.

#include "PopupSchool.h"
#include "operations/GradesClasses.h"
#include "views/ShowKBTexts.h"

namespace zu::test {
namespace {

using showkb::View;

// Tests the text functions without any window. A View names a teacher or a class, a week and a
// mode, and FillCellOwner works out which class each cell belongs to. That list is made once, so a
// test builds a new view after changing who owns a cell.
class ShowKBTextsTest : public PopupSchool {
 public:
  // Teacher -1 makes it a class view, and week -1 covers the whole cycle.
  View ClassView(qint16 ban, qint16 mode, qint16 week = -1) {
    View v{-1, ban, week, mode, {}};
    showkb::FillCellOwner(v);
    return v;
  }
  View TeacherView(qint16 tea, qint16 mode, qint16 week = -1) {
    // The teacher index decides the kind of view, so the class is left at 0.
    View v{tea, 0, week, mode, {}};
    showkb::FillCellOwner(v);
    return v;
  }
};

TEST_F(ShowKBTextsTest, TwoWeekSlotTextsAndTipsInEveryWeekView) {
  PutLesson(a, Cell(0, 0), QStringLiteral("语文"));
  PutLesson(a, Cell(0, 1), QStringLiteral("数学"));
  PutLesson(a, Cell(1, 0), QStringLiteral("语文"));
  struct Case {
    qint16 week;
    const char* slot0;
    const char* slot1;
  };
  // The whole-cycle view joins initials, while a single week gives the full name or nothing. The
  // tip names both weeks whichever one is shown, with nothing after the slash for a free second
  // week.
  for (const Case& c : {Case{-1, "语|数", "语|"}, Case{0, "语文", "语文"}, Case{1, "数学", ""}}) {
    const View v = ClassView(a, 0, c.week);
    EXPECT_EQ(showkb::SlotText(v, 0), QString::fromUtf8(c.slot0)) << c.week;
    EXPECT_EQ(showkb::SlotText(v, 1), QString::fromUtf8(c.slot1)) << c.week;
    EXPECT_EQ(showkb::SlotTip(v, 0), QStringLiteral("语文/数学")) << c.week;
    EXPECT_EQ(showkb::SlotTip(v, 1), QStringLiteral("语文/")) << c.week;
  }
  // Teacher and "全部" (initials of the first week: only owners are compared).
  EXPECT_EQ(showkb::SlotText(ClassView(a, 1), 0), QStringLiteral("张|李"));
  EXPECT_EQ(showkb::SlotTip(ClassView(a, 1), 0), QStringLiteral("张三/李四"));
  // Both cells belong to the same class, so this mode treats them as equal and takes the first
  // week, although the second holds 数学 with 李四.
  EXPECT_EQ(showkb::SlotText(ClassView(a, 3), 0), QStringLiteral("语 张"));
  EXPECT_EQ(showkb::SlotText(ClassView(a, 3), 2), QString());
  // The same lesson in both weeks shows whole.
  PutLesson(a, Cell(2, 0), QStringLiteral("数学"));
  PutLesson(a, Cell(2, 1), QStringLiteral("数学"));
  EXPECT_EQ(showkb::SlotText(ClassView(a, 0), 2), QStringLiteral("数学"));
}

TEST_F(ShowKBTextsTest, TeacherViewTextsPerMode) {
  PutLesson(a, Cell(0, 0), QStringLiteral("语文"));
  PutLesson(b, Cell(1, 0), QStringLiteral("语文"));
  PutLesson(b, Cell(1, 1), QStringLiteral("语文"));
  // The room is given to 1班's cell alone. In room mode slot 0 thus shows 201, shortened to 2
  // beside the bar, and the lessons in 2班 show nothing.
  At(a, Cell(0, 0)).教室 = QStringLiteral("201");
  struct Case {
    qint16 mode;
    const char* merged;  // slot 0, week 2 free
    const char* week1;
    const char* both;  // slot 1, both weeks in 2班
  };
  const Case cases[] = {
      {0, "语|", "语文", "语文"},
      // Class and course, not the teacher's own initial.
      {1, "一年级1班语|", "一年级1班语", "一年级2班语"},
      {2, "2|", "201", ""},
      // The class itself, not a digit of its index.
      {3, "一年级1班|", "一年级1班", "一年级2班"},
      {4, "自|", "自动", "自动"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(showkb::SlotText(TeacherView(zhang, c.mode), 0), QString::fromUtf8(c.merged))
        << c.mode;
    EXPECT_EQ(showkb::SlotText(TeacherView(zhang, c.mode, 0), 0), QString::fromUtf8(c.week1))
        << c.mode;
    EXPECT_EQ(showkb::SlotText(TeacherView(zhang, c.mode), 1), QString::fromUtf8(c.both)) << c.mode;
    // Free everywhere else, whatever the mode.
    EXPECT_EQ(showkb::SlotText(TeacherView(zhang, c.mode), 5), QString()) << c.mode;
    // Slot 0 is taken in the first week and free in the second.
    EXPECT_EQ(showkb::SlotText(TeacherView(zhang, c.mode, 1), 0), QString()) << c.mode;
  }
  EXPECT_EQ(showkb::SlotTip(TeacherView(zhang, 3), 0), QStringLiteral("一年级1班/"));
  EXPECT_EQ(showkb::SlotTip(TeacherView(zhang, 1), 1),
            QStringLiteral("一年级2班 语文/一年级2班 语文"));
  // Another course of the same class in week 2 tells the weeks apart.
  PutLesson(b, Cell(1, 1), QStringLiteral("数学"));
  // 2班 has no 数学 among its subjects and so no link to 张三. The teacher's own timetable is set by
  // hand to keep this cell with class b.
  M.Teachers[zhang].课表[Cell(1, 1)] = b;
  EXPECT_EQ(showkb::SlotText(TeacherView(zhang, 1), 1), QStringLiteral("一年级2班语|一年级2班数"));
  // Switches to the short names: 一． and 2 make 一．2 in place of 一年级2班.
  M.课表简化 = -1;
  EXPECT_EQ(showkb::SlotText(TeacherView(zhang, 3), 1), QStringLiteral("一．2"));
  EXPECT_EQ(showkb::SlotText(TeacherView(zhang, 1, 0), 0), QStringLiteral("一．1语"));
}

TEST_F(ShowKBTextsTest, AllWeeksShowsALessonOfALaterWeek) {
  PutLesson(a, Cell(3, 1), QStringLiteral("数学"));
  // Cell(3, 1) is 3 * 2 + 1 = 7. A free first week must not make the slot look free, so the bar
  // comes first and the initial after it.
  EXPECT_EQ(showkb::SlotText(TeacherView(li, 0), 3), QStringLiteral("|数"));
  EXPECT_EQ(showkb::SlotTip(TeacherView(li, 0), 3), QStringLiteral("/数学"));
  EXPECT_EQ(showkb::SlotText(ClassView(a, 0), 3), QStringLiteral("|数"));
}

TEST_F(ShowKBTextsTest, CombinedLessonShowsFromItsFirstClass) {
  SpecialCourseRecord hb;
  hb.教师 = {QStringLiteral("张三")};
  // The order matters: the teacher's cell shows the first class listed, here 2班.
  hb.班级 = {QStringLiteral("一年级2班"), QStringLiteral("一年级1班")};
  hb.课程 = QStringLiteral("语文");
  M.SpecialCourses = {hb};
  for (qint16 ban : {a, b}) At(ban, Cell(4, 0)).课程 = QStringLiteral("语文");
  M.Teachers[zhang].课表[Cell(4, 0)] = 0;
  // The 1 selects the first special course, SpecialCourses[0], so the count starts at 1. It
  // outweighs 课表, whose 0 would mean a class index.
  M.Teachers[zhang].大课[Cell(4, 0)] = 1;
  EXPECT_EQ(showkb::SlotText(TeacherView(zhang, 3, 0), 4), QStringLiteral("一年级2班"));
  M.SpecialCourses[0].班级[0] = QStringLiteral("二年级9班");
  const View gone = TeacherView(zhang, 0, 0);
  // The first class no longer exists. The second one does, but it is not used instead: the cell
  // has no owner and shows no text.
  EXPECT_EQ(gone.CellOwner[Cell(4, 0)], -1);
  EXPECT_EQ(showkb::SlotText(gone, 4), QString());
}

TEST_F(ShowKBTextsTest, ColoursFollowAutoAndLessonType) {
  M.课性质[Cell(1, 0)] = 1;
  const View preset = ClassView(a, 4, 0);
  EXPECT_EQ(showkb::SlotText(preset, 0), QStringLiteral("自动"));
  EXPECT_EQ(showkb::SlotTextColour(QStringLiteral("自动"), 0), showkb::TextColour::Grey);
  EXPECT_EQ(showkb::SlotTextColour(QStringLiteral("自动"), 1), showkb::TextColour::Grey);
  EXPECT_EQ(showkb::SlotTextColour(QStringLiteral("语文"), 1), showkb::TextColour::Blue);
  // An empty text still gets a colour by its type, since only 自动 is an exception.
  EXPECT_EQ(showkb::SlotTextColour(QString(), 1), showkb::TextColour::Blue);
  EXPECT_EQ(showkb::SlotTextColour(QStringLiteral("语文"), 0), showkb::TextColour::Black);
}

TEST_F(ShowKBTextsTest, OneWeekCycleAllWeeksEqualsWeekOne) {
  Build(1);
  PutLesson(a, 0, QStringLiteral("语文"));
  // With one week in the cycle the merged view has nothing to join, so each mode must give the
  // same text as the first week alone, for a filled slot and for a free one.
  for (qint16 mode = 0; mode <= 4; ++mode)
    for (int slot : {0, 1})
      EXPECT_EQ(showkb::SlotText(ClassView(a, mode), slot),
                showkb::SlotText(ClassView(a, mode, 0), slot))
          << mode;
  // No slash either, as there is no second week to separate.
  EXPECT_EQ(showkb::SlotTip(ClassView(a, 0), 0), QStringLiteral("语文"));
  EXPECT_EQ(showkb::SlotTip(ClassView(a, 0), 1), QString());
}

TEST_F(ShowKBTextsTest, FindsItsObjectAgainByName) {
  FakeFrontend ui;
  const QString key = QStringLiteral("一年级2班");
  EXPECT_EQ(showkb::FollowClass(b, key), b);
  DeleteClass(a);
  // The old index is a hint. After the deletion it no longer leads to 2班, so the name is searched
  // for and found at 0.
  const qint16 moved = showkb::FollowClass(b, key);
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(showkb::Caption({-1, moved, -1, 0, {}}), QStringLiteral("一年级2班的课表"));
  DeleteClass(moved);
  EXPECT_EQ(showkb::FollowClass(0, key), -1);
  EXPECT_EQ(showkb::FollowTeacher(zhang, QStringLiteral("张三")), zhang);
  // The index is valid but belongs to 张三. The name decides, so the answer is -1 and not somebody
  // else's timetable.
  EXPECT_EQ(showkb::FollowTeacher(zhang, QStringLiteral("赵六")), -1);
  EXPECT_EQ(showkb::FollowTeacher(0, QString()), -1);
}

}  // namespace
}  // namespace zu::test
