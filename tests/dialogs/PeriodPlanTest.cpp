#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "dialogs/PeriodPlan.h"
#include "files/FileWindow.h"
#include "files/UserSet.h"
#include "files/XmlTimetable.h"
#include "model/ChangeRecord.h"
#include "model/School.h"
#include "rules/LessonOps.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

class PeriodPlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFrontend(&ui);
    test::ResetSchool(5, 4, 2);
  }
  void TearDown() override { SetFrontend(nullptr); }
  test::FakeFrontend ui;
};

TEST_F(PeriodPlanTest, SeparatorsAndSectionFlags) {
  const struct {
    QList<qint16> flags;
    int lastMorning;
    QList<bool> separators;
    QList<qint16> applied;
  } cases[] = {
      // Unchanged plan, morning ends after the second row.
      {{-1, -1, 0, 0, -1}, 1, {false, true, false, true, false}, {-1, -1, 0, 0, -1}},
      // A morning/afternoon change without a separator flips once.
      {{-1, -1, -1, -1}, 1, {false, false, false, false}, {-1, -1, 0, 0}},
      // Every row an afternoon row.
      {{-1, -1, -1}, -1, {false, false, false}, {-1, -1, -1}},
  };
  for (const auto& c : cases) {
    M.Periods.clear();
    for (int i = 0; i < c.flags.size(); ++i) {
      PeriodRecord r;
      r.连堂 = c.flags[i];
      r.类型 = i <= c.lastMorning ? 0 : 1;
      M.Periods.append(r);
    }
    const PeriodPlan p = PeriodPlan::Load();
    ASSERT_EQ(p.lastMorning, c.lastMorning);
    for (int i = 0; i < c.separators.size(); ++i)
      EXPECT_EQ(p.rows[i].separatorAfter, c.separators[i]) << i;
    EXPECT_EQ(p.SectionFlags(), c.applied);
  }
  // A separator at the half-day change flips once, and offsets follow gaps.
  PeriodPlan p = PeriodPlan::Load();
  p.lastMorning = 0;
  p.InsertSeparator(0);
  EXPECT_EQ(p.SectionFlags(), (QList<qint16>{-1, 0, 0}));
  EXPECT_EQ(p.Offset(2), 460 + 360);
}

TEST_F(PeriodPlanTest, AddRowKeepsTheMorningCount) {
  PeriodPlan p = PeriodPlan::Load();
  p.lastMorning = 3;
  p.rows[1].separatorAfter = true;
  p.presets[1 * 5 + 2] = QString();
  p.AddRow(1);
  ASSERT_EQ(p.rows.size(), 5);
  EXPECT_FALSE(p.rows[1].separatorAfter);
  EXPECT_TRUE(p.rows[2].separatorAfter);
  EXPECT_EQ(p.presets[2 * 5 + 2], QString());
  EXPECT_EQ(p.lastMorning, 3);
  // The former row 3 is now an afternoon row, after the separator and the
  // half-day change.
  EXPECT_EQ(p.SectionFlags(), (QList<qint16>{-1, -1, -1, 0, -1}));
  p.DeleteRow(0);
  p.DeleteRow(0);
  p.DeleteRow(0);
  p.DeleteRow(0);
  p.DeleteRow(0);
  EXPECT_EQ(p.rows.size(), 1);
}

// Lessons, occupancy and requirement codes travel with their period.
TEST_F(PeriodPlanTest, InsertedAndDeletedPeriodsMoveTheirLessons) {
  for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
    test::ResetSchool(5, 4, 2);
    const qint16 ban = test::AddTinyClass(QStringLiteral("2008级"), QStringLiteral("1班"));
    const qint16 t = test::AddTinyTeacher(QStringLiteral("张三"));
    const qint16 km = test::AddTinySubject(ban, QStringLiteral("语文"), QStringLiteral("张三"), 4);
    // Period 2, day 3, week 1.
    const int cell = (2 * 5 + 3) * 2 + 1;
    test::PutLesson(ban, qint16(cell), QStringLiteral("语文"));
    M.Classes[ban].科目[km].特殊[2 * 5 + 3] = 8;
    M.Teachers[t].特殊情况 = QStringLiteral("||||||||||||||1||||||");  // slot 14

    PeriodPlan p = PeriodPlan::Load();
    p.AddRow(0);     // a new period 1
    p.DeleteRow(4);  // the old last period
    p.AddRow(0);     // and one more: old period 2 is now period 4
    ui.answers.push_back(answer);
    ASSERT_EQ(ApplyPeriodPlan(p), ApplyResult::Applied);
    ASSERT_EQ(M.日课时, 5);
    const int moved = (4 * 5 + 3) * 2 + 1;
    if (answer == MsgAnswer::No) {
      EXPECT_EQ(M.Classes[ban].课表[moved].课程, QStringLiteral("语文"));
      EXPECT_EQ(M.Teachers[t].课表[moved], ban);
      EXPECT_EQ(M.Classes[ban].科目[km].特殊[4 * 5 + 3], 8);
    }
    for (int c = 0; c <= M.LastCell; ++c) {
      if (c == moved && answer == MsgAnswer::No) continue;
      EXPECT_TRUE(M.Classes[ban].课表[c].课程.isEmpty()) << c;
      EXPECT_EQ(M.Teachers[t].课表[c], -1) << c;
    }
    // Old slot 14 (period 2, day 4) is now slot 24.
    EXPECT_EQ(M.Teachers[t].特殊情况.split(u'|').value(24), QStringLiteral("1"));
    EXPECT_EQ(M.Teachers[t].特殊情况.split(u'|').value(14), QString());
    EXPECT_EQ(M.预设课表.size(), M.LastCell + 1);
  }
}

// A double whose halves no longer stand in neighbouring periods is a double
// no more: its other half keeps its lesson without the mark.
TEST_F(PeriodPlanTest, PeriodsBetweenTheHalvesOfADoubleUndoIt) {
  const struct {
    const char* what;
    void (*edit)(PeriodPlan&);
    int first, second;  // periods the halves stand in afterwards, -1 gone
  } cases[] = {
      {"first half's period deleted", [](PeriodPlan& p) { p.DeleteRow(1); }, -1, 1},
      {"second half's period deleted", [](PeriodPlan& p) { p.DeleteRow(2); }, 1, -1},
      {"a period inserted between them", [](PeriodPlan& p) { p.AddRow(1); }, 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::ResetSchool(5, 4, 1);
    const qint16 ban = test::AddTinyClass(QStringLiteral("一年级"), QStringLiteral("1班"));
    test::AddTinyTeacher(QStringLiteral("张三"));
    test::AddTinySubject(ban, QStringLiteral("语文"), QStringLiteral("张三"), 4);
    // Day 0, periods 1 and 2.
    test::PutLesson(ban, 5, QStringLiteral("语文"));
    test::PutLesson(ban, 10, QStringLiteral("语文"));
    M.Classes[ban].课表[5].连堂 = 1;
    M.Classes[ban].课表[10].连堂 = 2;
    PeriodPlan p = PeriodPlan::Load();
    c.edit(p);
    ui.answers.push_back(MsgAnswer::No);
    ASSERT_EQ(ApplyPeriodPlan(p), ApplyResult::Applied);
    for (const int period : {c.first, c.second}) {
      if (period < 0) continue;
      const CellRecord& k = M.Classes[ban].课表[period * 5];
      EXPECT_EQ(k.课程, QStringLiteral("语文")) << period;
      EXPECT_EQ(k.连堂, 0) << period;
    }
  }
}

TEST_F(PeriodPlanTest, RefusesWhenTheWeekChangedMeanwhile) {
  PeriodPlan p = PeriodPlan::Load();
  p.AddRow(0);
  const QList<PeriodRecord> before = M.Periods;
  M.上课天数 = 6;
  EXPECT_EQ(ApplyPeriodPlan(p), ApplyResult::Refused);
  EXPECT_EQ(ui.Messages().size(), 1);
  EXPECT_EQ(M.Periods, before);
  M.上课天数 = 5;
  ui.answers.push_back(MsgAnswer::Cancel);
  EXPECT_EQ(ApplyPeriodPlan(p), ApplyResult::Cancelled);
  EXPECT_EQ(M.Periods, before);
}

// Changes of the same size that the copy does not show are still changes.
TEST_F(PeriodPlanTest, RefusesWhenThePlanChangedMeanwhile) {
  const struct {
    const char* what;
    void (*change)();
  } cases[] = {
      {"default lesson type of a period", [] { M.Periods[1].性质 = 1; }},
      {"section flag", [] { M.Periods[2].连堂 = 0; }},
      {"preset of the second week", [] { M.预设课表[1] = QString(); }},
      {"lesson type of the second week", [] { M.课性质[3] = 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::ResetSchool(5, 4, 2);
    M.所有课性质.append(QStringLiteral("早自习"));
    PeriodPlan p = PeriodPlan::Load();
    p.ToggleCell(0);
    c.change();
    const QList<PeriodRecord> periods = M.Periods;
    const QStringList presets = M.预设课表;
    const QList<qint16> types = M.课性质;
    ui.calls.clear();
    EXPECT_EQ(ApplyPeriodPlan(p), ApplyResult::Refused);
    EXPECT_EQ(ui.Messages().size(), 1);
    EXPECT_EQ(M.Periods, periods);
    EXPECT_EQ(M.预设课表, presets);
    EXPECT_EQ(M.课性质, types);
    // A fresh copy applies.
    ui.calls.clear();
    EXPECT_EQ(ApplyPeriodPlan(PeriodPlan::Load()), ApplyResult::Applied);
    EXPECT_TRUE(ui.Messages().isEmpty());
  }
}

TEST_F(PeriodPlanTest, SameCountAppliesWithoutQuestionAndFillsEveryWeek) {
  M.预设课表[3] = QStringLiteral("语文");  // slot 1, week 1
  PeriodPlan p = PeriodPlan::Load();
  p.ToggleCell(0);
  p.SetType(0, -1, 2);
  ASSERT_EQ(ApplyPeriodPlan(p), ApplyResult::Applied);
  EXPECT_TRUE(ui.Messages().isEmpty());
  EXPECT_EQ(M.预设课表[0], QString());
  EXPECT_EQ(M.预设课表[1], QString());
  EXPECT_EQ(M.预设课表[3], QStringLiteral("自动"));
  EXPECT_EQ(M.Periods[0].性质, 0);  // type 2 does not exist: 正课
}

TEST_F(PeriodPlanTest, PropertiesKeepUnreadableTimes) {
  PeriodPlan p = PeriodPlan::Load();
  p.lastMorning = 3;
  p.rows[1].start = QStringLiteral("480");
  p.ApplyJsStr(1, QStringLiteral("|第二节|True|下午课|8:|540|"));
  EXPECT_EQ(p.rows[1].name, QStringLiteral("第二节"));
  EXPECT_EQ(p.rows[1].start, QStringLiteral("480"));
  EXPECT_EQ(p.rows[1].end, QStringLiteral("540"));
  EXPECT_EQ(p.lastMorning, 0);
}

// A lesson where the plan leaves no lesson position would be dropped by the
// check after the next open: 确定 names it first, and clears it only on Yes.
TEST_F(PeriodPlanTest, BlankedSlotClearsItsLessonsOnlyWhenAnswered) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  SetUserSetPath(dir.filePath(QStringLiteral("userset.xml")));
  const struct {
    const char* what;
    bool ownPresets;  // the class follows presets of its own
    MsgAnswer answer;
    bool asked, applied, kept;
  } cases[] = {
      {"Yes clears the lesson", false, MsgAnswer::Yes, true, true, false},
      {"No leaves the school and the window as they were", false, MsgAnswer::No, true, false, true},
      {"own presets keep the lesson without a question", true, MsgAnswer::Yes, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::ResetSchool(5, 4, 1);
    InstallLessonOperations();
    const qint16 ban = test::AddTinyClass(QStringLiteral("一年级"), QStringLiteral("1班"));
    const qint16 t = test::AddTinyTeacher(QStringLiteral("张三"));
    const qint16 km = test::AddTinySubject(ban, QStringLiteral("语文"), QStringLiteral("张三"), 4);
    if (c.ownPresets) {
      M.Classes[ban].默认预设课表 = -1;
      for (CellRecord& k : M.Classes[ban].课表) k.预设 = QStringLiteral("自动");
    }
    // Slot 7: day 2 of period 1.
    ChangeRecord().SetDqPoint(0);
    qint16 waive = 0;
    ASSERT_EQ(PlaceLesson(ban, 7, km, 0, 0, waive), -1);
    ASSERT_EQ(M.Classes[ban].课表[7].课程, QStringLiteral("语文"));
    const QList<ClassRecord> classes = M.Classes;
    const QStringList presets = M.预设课表;

    PeriodPlan p = PeriodPlan::Load();
    p.ToggleCell(7);
    ui.calls.clear();
    if (c.asked) ui.answers.push_back(c.answer);
    EXPECT_EQ(ApplyPeriodPlan(p), c.applied ? ApplyResult::Applied : ApplyResult::Cancelled);
    const QStringList messages = ui.Messages();
    ASSERT_EQ(messages.size(), c.asked ? 1 : 0);
    if (c.asked) {
      EXPECT_TRUE(messages[0].contains(QStringLiteral("一年级1班"))) << messages[0].toStdString();
      EXPECT_TRUE(messages[0].contains(QStringLiteral("语文"))) << messages[0].toStdString();
      EXPECT_TRUE(messages[0].contains(M.日期名称.value(2))) << messages[0].toStdString();
    }
    if (!c.applied) {
      EXPECT_EQ(M.Classes, classes);
      EXPECT_EQ(M.预设课表, presets);
      continue;
    }
    EXPECT_EQ(M.预设课表[7], QString());
    EXPECT_EQ(M.Classes[ban].课表[7].课程.isEmpty(), !c.kept);
    EXPECT_EQ(M.Teachers[t].课表[7], c.kept ? ban : qint16(-1));
    // Undo puts no lesson back where the plan leaves none.
    ChangeRecord().MovePre(0);
    EXPECT_EQ(M.Classes[ban].课表[7].课程.isEmpty(), !c.kept);

    // What the program lets stand, its own file keeps.
    const QList<ClassRecord> saved = M.Classes;
    const QList<TeacherRecord> teachers = M.Teachers;
    const QString path = dir.filePath(QStringLiteral("plan.ykb"));
    ASSERT_TRUE(CloseXML(path));
    test::ResetSchool();
    FileValues() = FileWindowValues{};
    ASSERT_EQ(OpenXML(path), XmlOpenResult::Opened);
    EXPECT_EQ(M.Classes[ban].课表[7].课程, saved[ban].课表[7].课程);
    EXPECT_EQ(M.Teachers[t].课表, teachers[t].课表);
  }
  SetUserSetPath(QString());
}

}  // namespace
}  // namespace zu
