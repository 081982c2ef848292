// Presets made into locked lessons, locks removed, the timetable cleared and
// subject settings copied.
#include "operations/Presets.h"

#include <gtest/gtest.h>

#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/CellLocks.h"
#include "operations/ClassSubjects.h"
#include "rules/LessonOps.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

// Five days, two periods and two weeks give 10 slots and 20 cells. Cell k belongs to slot k / 2
// and week k % 2, so cells 6 and 7 are slot 3 in weeks 0 and 1. Locks are -1 when set and 0 when
// not.
class PresetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetSchool(5, 2, 2);
    a = test::AddTinyClass(QStringLiteral("初一级"), QStringLiteral("1班"));
    b = test::AddTinyClass(QStringLiteral("初一级"), QStringLiteral("2班"));
    test::AddTinySubject(a, QStringLiteral("语文"), QStringLiteral("张三"), 4);
    test::AddTinySubject(a, QStringLiteral("数学"), QStringLiteral("李四"), 2);
    test::AddTinySubject(b, QStringLiteral("数学"), QStringLiteral("李四"), 2);
    // Class a follows its own presets; 0 would mean those of the school.
    M.Classes[a].默认预设课表 = -1;
  }
  CellRecord& cell(qint16 c, qint16 k) { return M.Classes[c].课表[k]; }
  qint16 a = 0, b = 0;
  test::FakeFrontend ui;
};

TEST_F(PresetsTest, ApplyClassPresetsPlacesAndLocksSubjectPresets) {
  cell(a, 0).预设 = QStringLiteral("语文");
  cell(a, 1).预设 = QStringLiteral("语文");
  cell(a, 4).锁定 = -1;  // a hand lock on a free cell
  qint16 ban = a, keep = 1;
  ApplyClassPresets(ban, keep);
  EXPECT_EQ(cell(a, 0).课程, QStringLiteral("语文"));
  EXPECT_EQ(cell(a, 0).锁定, -1);
  EXPECT_EQ(cell(a, 1).锁定, -1);
  EXPECT_EQ(cell(a, 4).锁定, -1);  // kept
  // Without keep the hand lock goes, but the cells with a subject preset end up locked again.
  keep = 0;
  ApplyClassPresets(ban, keep);
  EXPECT_EQ(cell(a, 4).锁定, 0);
  EXPECT_EQ(cell(a, 0).锁定, -1);
}

TEST_F(PresetsTest, ARefusedPresetLeavesNoLock) {
  cell(a, 2).预设 = QStringLiteral("物理");  // not taught in the class
  M.EnforceWeeklyCounts = -1;
  // Cells 4 and 5 take the two planned lessons, so the third preset is refused. A lock is set only
  // where the lesson was really placed; otherwise cell 6 would be locked while empty.
  for (qint16 k : {4, 5, 6}) cell(a, k).预设 = QStringLiteral("数学");  // two lessons planned
  qint16 ban = a, keep = 1;
  ApplyClassPresets(ban, keep);
  EXPECT_TRUE(cell(a, 2).课程.isEmpty());
  EXPECT_EQ(cell(a, 2).锁定, 0);
  EXPECT_EQ(cell(a, 4).锁定, -1);
  EXPECT_EQ(cell(a, 5).锁定, -1);
  EXPECT_TRUE(cell(a, 6).课程.isEmpty());  // the weekly count is reached
  EXPECT_EQ(cell(a, 6).锁定, 0);
}

// Of three locked cells only the one without a subject preset and without a combined lesson is
// opened.
TEST_F(PresetsTest, UnlockAutoPresetCellsKeepsSubjectPresetsAndCombinedLessons) {
  cell(a, 0).锁定 = -1;
  cell(a, 1).锁定 = -1;
  cell(a, 1).预设 = QStringLiteral("语文");
  cell(a, 2).锁定 = -1;
  cell(a, 2).特殊 = 1;
  UnlockAutoPresetCells(a);
  EXPECT_EQ(cell(a, 0).锁定, 0);
  EXPECT_EQ(cell(a, 1).锁定, -1);
  EXPECT_EQ(cell(a, 2).锁定, -1);
}

// The unlocked lessons lose their codes 9 with their locks, as SetCellLock
// unlocks; the command is one undo step that gives both back.
TEST_F(PresetsTest, UnlockAutoPresetCellsIsOneUndoStepAndTakesTheCodes) {
  InstallLessonOperations();
  cell(a, 2).预设 = cell(a, 3).预设 = QStringLiteral("自动");
  // 李四 teaches 数学 in both classes: slot 1 in a, slot 2 in b.
  const QList<std::pair<qint16, qint16>> locked = {{a, 2}, {b, 4}};
  // Puts the lesson in both weeks of the slot and locks it, which writes code 9 into the subject
  // at that slot: cell 2 is slot 1, cell 4 is slot 2.
  for (const auto& [ban, at] : locked) {
    const qint16 km = FindClassSubject(ban, QStringLiteral("数学"));
    PlaceLessonAllWeeks(ban, at, km, 0, 0);
    SetCellLock(ban, at, 1, -1);
    ASSERT_EQ(M.Classes[ban].科目[km].特殊[at / 2], 9);
  }
  // Forgets the steps of the preparation, so that the record holds nothing but the unlocking. The
  // copy is taken while locks and codes still stand.
  ChangeRecord().Clear();
  const QList<ClassRecord> before = M.Classes;
  {
    // Joins both calls into one undo step. The inner block ends it before MovePre is called.
    const UserAction action;
    UnlockAutoPresetCells(a);
    UnlockAutoPresetCells(b);
  }
  for (const auto& [ban, at] : locked) {
    EXPECT_EQ(cell(ban, at).锁定, 0);
    EXPECT_EQ(cell(ban, at + 1).锁定, 0);
    EXPECT_EQ(M.Classes[ban].科目[FindClassSubject(ban, QStringLiteral("数学"))].特殊[at / 2], 0);
  }
  // Going back to the start must restore both classes, codes as well as locks.
  ChangeRecord().MovePre(0);
  EXPECT_EQ(M.Classes, before);
  EXPECT_EQ(ChangeRecord().POINT(), 0);
}

// A lock on an empty cell writes no code, not even on the unnamed subject a
// class keeps when its last one goes.
TEST_F(PresetsTest, ALockOnAnEmptyCellWritesNoCode) {
  // The class keeps one unnamed subject. An empty cell has no course name either, so a lookup by
  // name alone could match the two and write the code there.
  ASSERT_GE(DeleteClassSubject(b, QStringLiteral("数学")), 0);
  ASSERT_TRUE(M.Classes[b].科目[0].名称.isEmpty());
  SetCellLock(b, 4, 1, -1);
  EXPECT_EQ(M.Classes[b].科目[0].特殊, QList<qint16>(M.LastSlot + 1, 0));
  EXPECT_EQ(cell(b, 4).锁定, 0);
}

// Blank presets are treated differently by owner: in a class they turn into 自动, in the school's
// list they stay blank, as they mark positions without lessons. The school's subject presets do
// become 自动.
TEST_F(PresetsTest, ClearTimetableEmptiesLessonsAndKeepsEmptySchoolPresets) {
  test::PutLesson(a, 3, QStringLiteral("语文"));
  cell(a, 3).锁定 = -1;
  cell(a, 5).预设 = QString();
  M.Classes[a].科目[0].特殊[1] = 9;
  M.预设课表[7] = QString();
  M.预设课表[8] = QStringLiteral("数学");
  M.SpecialCourses[0].周 = 1;
  // Booked in every slot beforehand, so that a single one left over would show.
  M.SpecialCourses[0].课表 = QList<qint16>(M.LastSlot + 1, 1);
  ChangeRecord().Add(a, 3, QStringLiteral("语文"), QString());
  ClearTimetable();
  EXPECT_TRUE(cell(a, 3).课程.isEmpty());
  EXPECT_EQ(cell(a, 3).锁定, 0);
  EXPECT_EQ(cell(a, 5).预设, QStringLiteral("自动"));
  EXPECT_EQ(M.Classes[a].科目[0].特殊[1], 0);
  EXPECT_EQ(M.Teachers[FindTeacher(QStringLiteral("张三"))].课表[3], -1);
  EXPECT_EQ(M.预设课表[7], QString());
  EXPECT_EQ(M.预设课表[8], QStringLiteral("自动"));
  EXPECT_EQ(M.SpecialCourses[0].周, -1);
  EXPECT_EQ(M.SpecialCourses[0].课表.count(1), 0);
  // Old entries would describe lessons that are gone, so the change record is emptied too.
  EXPECT_EQ(ChangeRecord().Count(), 0);
}

// The modes run on the same target class, from narrow to wide: 1 brings the lesson count but
// neither room nor slot codes, 2 brings the slot codes, and 0 also the room and 主科. Each step
// therefore checks what has newly arrived and what must still be missing.
TEST_F(PresetsTest, CopySubjectSettingsModes) {
  ClassSubjectRecord& src = M.Classes[a].科目[1];
  src.教室 = QStringLiteral("微机室");
  src.主科 = 1;
  src.TypeSettings[0].课时 = 3;
  src.特殊[2] = 2;
  qint16 mode = 1;
  CopySubjectSettings(a, 1, b, mode);
  const qint16 t = FindClassSubject(b, QStringLiteral("数学"));
  EXPECT_EQ(M.Classes[b].科目[t].TypeSettings[0].课时, 3);
  EXPECT_TRUE(M.Classes[b].科目[t].教室.isEmpty());
  EXPECT_EQ(M.Classes[b].科目[t].特殊[2], 0);
  mode = 2;
  CopySubjectSettings(a, 1, b, mode);
  EXPECT_EQ(M.Classes[b].科目[t].特殊[2], 2);
  EXPECT_TRUE(M.Classes[b].科目[t].教室.isEmpty());
  mode = 0;
  CopySubjectSettings(a, 1, b, mode);
  EXPECT_EQ(M.Classes[b].科目[t].教室, QStringLiteral("微机室"));
  EXPECT_EQ(M.Classes[b].科目[t].主科, 1);
  EXPECT_EQ(M.Classes[b].科目[t].教师, QStringLiteral("李四"));  // never copied
}

// Copied codes take effect at once. Code 1 at slot 0 clears cells 0 and 1, and code 9 at slot 3
// places and locks the subject in cells 6 and 7.
TEST_F(PresetsTest, CopySubjectSettingsEnforcesForbiddenAndMustSlots) {
  test::PutLesson(b, 0, QStringLiteral("数学"));  // slot 0, week 0
  test::PutLesson(b, 1, QStringLiteral("数学"));
  ClassSubjectRecord& src = M.Classes[a].科目[1];
  src.特殊[0] = 1;  // forbidden where it stands
  src.特殊[3] = 9;  // must at slot 3
  qint16 mode = 2;
  CopySubjectSettings(a, 1, b, mode);
  EXPECT_TRUE(cell(b, 0).课程.isEmpty());
  EXPECT_TRUE(cell(b, 1).课程.isEmpty());
  EXPECT_EQ(cell(b, 6).课程, QStringLiteral("数学"));
  EXPECT_EQ(cell(b, 7).课程, QStringLiteral("数学"));
  EXPECT_EQ(cell(b, 6).锁定, -1);
}

// The locked class refuses the placement, so slot 3 still holds 语文. Locking the slot without
// looking at what it holds would fix the wrong lesson and give 语文 the code 9.
TEST_F(PresetsTest, ARefusedMustSlotDoesNotLockAnotherSubject) {
  test::AddTinySubject(b, QStringLiteral("语文"), QStringLiteral("张三"), 4);
  test::PutLesson(b, 6, QStringLiteral("语文"));
  test::PutLesson(b, 7, QStringLiteral("语文"));
  M.Classes[b].锁定 = -1;  // a locked class keeps its lessons
  M.Classes[a].科目[1].特殊[3] = 9;
  qint16 mode = 2;
  CopySubjectSettings(a, 1, b, mode);
  EXPECT_EQ(cell(b, 6).课程, QStringLiteral("语文"));
  EXPECT_EQ(cell(b, 6).锁定, 0);
  const qint16 yw = FindClassSubject(b, QStringLiteral("语文"));
  EXPECT_NE(M.Classes[b].科目[yw].特殊[3], 9);
}

// Each week of a must slot is decided by itself. Week 0 takes 数学 and is locked; week 1 keeps 语文,
// whose teacher is locked, and stays open. One week is enough for 数学 to receive the code.
TEST_F(PresetsTest, AMustSlotLocksOnlyTheWeeksThatTookTheSubject) {
  test::AddTinySubject(b, QStringLiteral("语文"), QStringLiteral("张三"), 4);
  test::PutLesson(b, 7, QStringLiteral("语文"));              // slot 3, week 1
  M.Teachers[FindTeacher(QStringLiteral("张三"))].锁定 = -1;  // keeps that lesson
  M.Classes[a].科目[1].特殊[3] = 9;
  qint16 mode = 2;
  CopySubjectSettings(a, 1, b, mode);
  EXPECT_EQ(cell(b, 6).课程, QStringLiteral("数学"));
  EXPECT_EQ(cell(b, 6).锁定, -1);
  EXPECT_EQ(cell(b, 7).课程, QStringLiteral("语文"));
  EXPECT_EQ(cell(b, 7).锁定, 0);
  EXPECT_EQ(M.Classes[b].科目[FindClassSubject(b, QStringLiteral("数学"))].特殊[3], 9);
  EXPECT_NE(M.Classes[b].科目[FindClassSubject(b, QStringLiteral("语文"))].特殊[3], 9);
}

TEST_F(PresetsTest, CopySubjectSettingsFromAGroupAddsTheSubject) {
  const qint16 g = FindGroup(QStringLiteral("语文"));
  M.Groups[g].Template.TypeSettings[0].课时 = 6;
  qint16 mode = 0;
  // A class of -1 makes the second argument a group index, and the settings come from that group's
  // template. Class b did not have 语文, so the subject is added first.
  CopySubjectSettings(-1, g, b, mode);
  const qint16 t = FindClassSubject(b, QStringLiteral("语文"));
  ASSERT_GE(t, 0);
  EXPECT_EQ(M.Classes[b].科目[t].TypeSettings[0].课时, 6);
}

// A subject preset in the source is not carried over, so cell 0 stays 自动. Blank and 自动 are copied
// both ways, as cells 1 and 3 show. A blank also removes the lesson at cell 2, in spite of its
// lock.
TEST_F(PresetsTest, CopyPresetsCopiesAutoAndEmptyOnly) {
  cell(a, 0).预设 = QStringLiteral("语文");
  cell(b, 0).预设 = QStringLiteral("自动");
  cell(a, 1).预设 = QString();
  cell(a, 2).预设 = QString();
  test::PutLesson(b, 2, QStringLiteral("数学"));
  cell(b, 2).锁定 = -1;
  cell(b, 3).预设 = QString();
  CopyPresets(a, b);
  EXPECT_EQ(cell(b, 0).预设, QStringLiteral("自动"));
  EXPECT_EQ(cell(b, 1).预设, QString());
  EXPECT_EQ(cell(b, 2).预设, QString());
  EXPECT_TRUE(cell(b, 2).课程.isEmpty());
  EXPECT_EQ(cell(b, 3).预设, QStringLiteral("自动"));
  EXPECT_EQ(M.Classes[b].默认预设课表, -1);
}

// Copying the choice of the school's presets over a lesson where they are
// blank: the lesson goes at once, named, not at the next open.
TEST_F(PresetsTest, CopyPresetsClearsLessonsTheSchoolPresetsLeaveNoPosition) {
  M.Classes[a].默认预设课表 = 0;
  M.Classes[b].默认预设课表 = -1;
  // The presets of class b itself allow every cell, so only the switch to the school's presets can
  // take the lesson at cell 3 away.
  for (CellRecord& k : M.Classes[b].课表) k.预设 = QStringLiteral("自动");
  M.预设课表[3] = QString();
  test::PutLesson(b, 3, QStringLiteral("数学"));
  test::PutLesson(b, 4, QStringLiteral("数学"));
  CopyPresets(a, b);
  EXPECT_EQ(M.Classes[b].默认预设课表, 0);
  EXPECT_TRUE(cell(b, 3).课程.isEmpty());
  EXPECT_EQ(cell(b, 4).课程, QStringLiteral("数学"));
  // One message for the one lesson removed; the lesson at cell 4 stays and is not reported.
  ASSERT_EQ(ui.Messages().size(), 1);
  EXPECT_TRUE(ui.Messages()[0].contains(QStringLiteral("数学")));
}

// Membership is written both on the teacher and on the class subject, and both have to be emptied.
TEST_F(PresetsTest, ResetGroupMembership) {
  M.Teachers[0].所属组 = QStringLiteral("初一组");
  M.Classes[a].科目[0].GroupList = QStringLiteral("初一组");
  ResetGroupMembership();
  EXPECT_TRUE(M.Teachers[0].所属组.isEmpty());
  EXPECT_TRUE(M.Classes[a].科目[0].GroupList.isEmpty());
}

}  // namespace
}  // namespace zu
