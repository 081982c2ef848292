// What a timetable cell or tile derives from the school: the week copies of
// its slot and the texts for a week, for folded weeks and per display type.

#include <gtest/gtest.h>

#include "model/Lookups.h"
#include "support/TinySchool.h"
#include "widgets/CellTexts.h"

namespace zu::test {
namespace {

// Two subjects with different teachers, of which only the first has a room, let the tests tell
// joined, single and empty texts apart.
class CellTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSchool(5, 4, 2);
    ban = AddTinyClass(QStringLiteral("初一"), QStringLiteral("1班"));
    M.Classes[ban].年级名简 = QStringLiteral("初");
    M.Classes[ban].班名简 = QStringLiteral("1");
    AddTinySubject(ban, QStringLiteral("语文"), QStringLiteral("王老师"), 4);
    AddTinySubject(ban, QStringLiteral("数学"), QStringLiteral("李老师"), 4);
    M.Classes[ban].科目[0].教室 = QStringLiteral("实验室");
  }
  // Slot 1, weeks 0 and 1 are cells 2 and 3.
  CellTexts classCell(qint16 zou = -1) {
    CellTexts s;
    s.FatherBox = 0;
    s.Ban = ban;
    s.js = 1;
    s.Zou = zou;
    // Loading comes first: MakeTexts works from the week copies in ZouKB and not from the school's
    // timetable. A week of -1 folds all weeks into one cell.
    LoadZouKB(s);
    MakeTexts(s);
    return s;
  }
  qint16 ban = 0;
};

TEST_F(CellTextsTest, ClassCellByWeek) {
  const QString yw = QStringLiteral("语文"), sx = QStringLiteral("数学");
  // Equal weeks keep the full names. Weeks that differ are cut to short forms and joined by a bar,
  // week 0 first: 语文 and 数学 give 语|数. An empty week keeps its side of the bar, as in 语|, but when
  // neither week has a room the text is empty and not a lone bar. The class is named for both
  // weeks even where one holds no lesson.
  const struct {
    const char* name;
    QString week0, week1;
    qint16 lock0, lock1;
    qint16 zou;
    QString km, tea, room, bj;
    qint32 lockkb;
    qint16 lockMark;
  } cases[] = {
      {"same lesson folded, lock of week 0", yw, yw, -1, 0, -1, yw, "王老师", "实验室", "初一1班",
       1, -1},
      {"same lesson folded, lock of week 1 only", yw, yw, 0, -1, -1, yw, "王老师", "实验室",
       "初一1班", 0, 0},
      {"different subjects", yw, sx, 0, 0, -1, "语|数", "王|李", "实|", "初1|初1", 0, 0},
      {"second week empty", yw, "", 0, 0, -1, "语|", "王|", "实|", "初1|初1", 0, 0},
      {"no room in either week", sx, "", 0, 0, -1, "数|", "李|", "", "初1|初1", 0, 0},
      {"one week shown", yw, sx, 0, -1, 1, sx, "李老师", "", "初一1班", 1, -1},
      {"nothing placed", "", "", 0, 0, -1, "", "", "", "初一1班", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Run again by hand so that each case starts from an empty timetable; lessons and locks of the
    // previous case would otherwise remain.
    SetUp();
    if (!c.week0.isEmpty()) PutLesson(ban, 2, c.week0);
    if (!c.week1.isEmpty()) PutLesson(ban, 3, c.week1);
    M.Classes[ban].课表[2].锁定 = c.lock0;
    M.Classes[ban].课表[3].锁定 = c.lock1;
    // For equal folded weeks the lock of week 0 decides, so a lock in week 1 alone leaves both
    // lock values at 0. With one week shown, that week's own lock counts.
    const CellTexts s = classCell(c.zou);
    EXPECT_EQ(s.KmName, c.km);
    EXPECT_EQ(s.Caption, c.km);
    EXPECT_EQ(s.Teaname, c.tea);
    EXPECT_EQ(s.RoomName, c.room);
    EXPECT_EQ(s.BjName, c.bj);
    EXPECT_EQ(s.Lockkb, c.lockkb);
    EXPECT_EQ(s.LockMark, c.lockMark);
    EXPECT_EQ(s.KmSet, QStringLiteral("自动"));
    EXPECT_EQ(s.Ban, ban);
  }
}

TEST_F(CellTextsTest, FoldedWeeksThatDifferKeepLockkbAndMarkALaterLock) {
  PutLesson(ban, 2, QStringLiteral("语文"));
  PutLesson(ban, 3, QStringLiteral("数学"));
  M.Classes[ban].课表[3].锁定 = -1;
  CellTexts s;
  s.FatherBox = 0;
  s.Ban = ban;
  s.js = 1;
  // A value that no lock produces: finding 7 afterwards proves that Lockkb was left untouched and
  // not merely set to 0 again.
  s.Lockkb = 7;
  LoadZouKB(s);
  MakeTexts(s);
  EXPECT_EQ(s.Lockkb, 7);
  // Unlike equal weeks, differing weeks take the mark from week 1 as well.
  EXPECT_EQ(s.LockMark, -1);
  // Two subjects share the cell, so there is no single subject index to report.
  EXPECT_EQ(s.km, -1);
}

TEST_F(CellTextsTest, CaptionAndKmByDisplayType) {
  PutLesson(ban, 2, QStringLiteral("数学"));
  PutLesson(ban, 3, QStringLiteral("数学"));
  const struct {
    qint16 type;
    QString caption;
  } cases[] = {{0, "数学"}, {1, "数学"}, {2, "李老师"}, {3, ""}, {4, "自动"}, {5, "初一1班"}};
  // The room caption is empty because 数学 has none, and type 4 shows the preset. The subject index
  // stays 1 throughout, since the display type only selects the caption.
  for (const auto& c : cases) {
    CellTexts s;
    s.Ban = ban;
    s.js = 1;
    s.SetDispType(c.type);
    // Checked before loading: the display type settles the show type at once, without needing
    // lesson data.
    EXPECT_EQ(s.ShowType, c.type >= 1 ? 1 : 0);
    LoadZouKB(s);
    MakeTexts(s);
    EXPECT_EQ(s.Caption, c.caption) << c.type;
    EXPECT_EQ(s.km, 1);
  }
}

TEST_F(CellTextsTest, EffectivePresetOfNoLessonGivesAnEmptyCaption) {
  // Entry 2 is slot 1 in week 0, the only week shown below. An empty preset must stay empty and
  // not turn into 自动, which stands for a slot without a restriction of its own.
  M.预设课表[2] = QString();
  CellTexts s;
  s.Ban = ban;
  s.js = 1;
  s.Zou = 0;
  s.SetDispType(4);
  LoadZouKB(s);
  MakeTexts(s);
  EXPECT_EQ(s.KmSet, QString());
  EXPECT_EQ(s.Caption, QString());
}

TEST_F(CellTextsTest, TeacherCells) {
  const qint16 wang = FindTeacher(QStringLiteral("王老师"));
  // The index in Tea is input and output: it names the teacher to load and is overwritten by
  // MakeTexts. Each call therefore starts from a new CellTexts.
  auto teacherCell = [&](qint16 tea) {
    CellTexts s;
    s.FatherBox = 1;
    s.Tea = tea;
    s.js = 1;
    LoadZouKB(s);
    MakeTexts(s);
    return s;
  };
  {
    SCOPED_TRACE("free in every week");
    const CellTexts s = teacherCell(wang);
    EXPECT_EQ(s.KmName, QString());
    EXPECT_EQ(s.BjName, QString());
    EXPECT_EQ(s.KmSet, QStringLiteral("自动"));
    EXPECT_EQ(s.Ban, -1);
    // The teacher passed in was a valid one; a free slot resets the index.
    EXPECT_EQ(s.Tea, -1);
    EXPECT_EQ(s.km, -1);
  }
  {
    SCOPED_TRACE("free in week 0, teaching in week 1");
    PutLesson(ban, 3, QStringLiteral("语文"));
    const CellTexts s = teacherCell(wang);
    // The free week leaves the left side of each bar empty, the class name included.
    EXPECT_EQ(s.KmName, QStringLiteral("|语"));
    EXPECT_EQ(s.BjName, QStringLiteral("|初1"));
    EXPECT_EQ(s.Teaname, QStringLiteral("|王"));
  }
  {
    SCOPED_TRACE("combined lesson of two teachers");
    M.Classes[ban].课表[2].课程 = QStringLiteral("语文");
    M.Classes[ban].课表[2].教师 = QStringLiteral("王老师 李老师");
    M.Classes[ban].课表[2].特殊 = 1;
    // Both weeks must hold the same lesson, otherwise the folded cell would show short forms
    // joined by a bar.
    M.Classes[ban].课表[3] = M.Classes[ban].课表[2];
    SpecialCourseRecord course;
    course.班级 = {QStringLiteral("初一1班")};
    M.SpecialCourses = {course};
    // The teacher's own entries are switched to the combined lesson too, because a teacher cell
    // starts from the teacher's timetable and reaches the class through the special course.
    for (int c : {2, 3}) {
      M.Teachers[wang].课表[c] = 0;
      M.Teachers[wang].大课[c] = 1;
    }
    const CellTexts s = teacherCell(wang);
    EXPECT_EQ(s.HeBan, 1);
    EXPECT_EQ(s.Ban, ban);
    // Two teachers give this lesson, so no single index is left, while the class is still known.
    EXPECT_EQ(s.Tea, -1);
    EXPECT_EQ(s.KmName, QStringLiteral("语文"));
    // The owner is looked up by the class name in the course, so a name that matches no class
    // leaves the weeks without an owner.
    M.SpecialCourses[0].班级 = {QStringLiteral("无此班")};
    const CellTexts gone = teacherCell(wang);
    // The owner class is missing: the weeks hold nothing.
    EXPECT_EQ(gone.ZouKB[0].OwnerClass, -1);
    EXPECT_EQ(gone.ZouKB[0].预设, QString());
    EXPECT_EQ(gone.Ban, -1);
  }
}

TEST_F(CellTextsTest, TilesTakeTheirCourse) {
  CellTexts s;
  s.FatherBox = 2;
  s.Ban = ban;
  // A tile has no slot; the subject index alone selects what it shows.
  s.km = 0;
  LoadZouKB(s);
  MakeTexts(s);
  EXPECT_EQ(s.KmName, QStringLiteral("语文"));
  EXPECT_EQ(s.Teaname, QStringLiteral("王老师"));
  EXPECT_EQ(s.RoomName, QStringLiteral("实验室"));
  EXPECT_EQ(s.BjName, QStringLiteral("初一1班"));
  EXPECT_EQ(s.km, 0);
  // A course the class does not have (a class without subjects).
  M.Classes[ban].科目.clear();
  // Index 0 now lies past the end of the empty subject list. The texts are cleared and the index
  // becomes -1, so it must be set again before the tile can show another course.
  MakeTexts(s);
  EXPECT_EQ(s.KmName, QString());
  EXPECT_EQ(s.km, -1);
}

TEST_F(CellTextsTest, TextForCopying) {
  CellTexts s;
  s.Teaname = QStringLiteral("王");
  s.KmName = QStringLiteral("语文");
  s.RoomName = QStringLiteral("");
  s.Caption = QStringLiteral("甲");
  EXPECT_EQ(s.Text(), QStringLiteral("王,语文,"));
  s.ShowType = 1;
  EXPECT_EQ(s.Text(), QStringLiteral("甲"));
  s.ShowType = 0;
  // Without a subject the whole text is empty, even though the teacher is still filled in.
  s.KmName.clear();
  EXPECT_EQ(s.Text(), QString());
}

TEST_F(CellTextsTest, WeeksNotLoadedYetReadAsEmpty) {
  CellTexts s;  // one empty entry, though the cycle has two weeks
  s.Ban = ban;
  s.Zou = 1;
  // Week 1 lies past the single entry, so it is read as an empty week without an owner, and the
  // class index set above is replaced by -1.
  MakeTexts(s);
  EXPECT_EQ(s.Ban, -1);
  // Folding has to compare both weeks of the cycle and must also cope with the second not being
  // there.
  s.Zou = -1;
  MakeTexts(s);
  EXPECT_EQ(s.KmSet, QStringLiteral("自动"));
}

TEST(FitFontSizeTest, ThreeFifthsOfTheSmallerSideAtLeastTen) {
  // The product is rounded to the nearest integer before or beside the lower limit of 10: 18 gives
  // 10.8 and so 11, 29 gives 17.4 and so 17, 31 gives 18.6 and so 19. Zero and negative sides end
  // at the limit.
  const struct {
    int a, b, expected;
  } cases[] = {{20, 11, 10},  {80, 40, 24},  {40, 80, 24}, {0, 0, 10},   {-5, 50, 10},
               {17, 100, 10}, {18, 100, 11}, {29, 60, 17}, {100, 31, 19}};
  for (const auto& c : cases) EXPECT_EQ(FitFontSize(c.a, c.b), c.expected) << c.a << "," << c.b;
}

}  // namespace
}  // namespace zu::test
