// The undo and redo log.
#include "model/ChangeRecord.h"

#include <gtest/gtest.h>

#include "model/Lookups.h"
#include "model/School.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

// Stands in for the lesson operation: writes the subject's name into the cell.
qint16 writeCell(qint16 ban, qint16 cell, qint16 km, qint16, qint16 noRecord, qint16& waive) {
  // A replay must pass -1 for both of these; the check runs on each undone or redone cell.
  EXPECT_EQ(noRecord, -1);
  EXPECT_EQ(waive, -1);
  // km is an index into the class's subjects; a negative one means no lesson and empties the cell.
  M.Classes[ban].课表[cell].课程 = km >= 0 ? M.Classes[ban].科目[km].名称 : QString();
  return -1;
}

// Gives each test a class with two subjects, 语文 at index 0 and 数学 at index 1, and 20 empty cells
// (5 days, 2 periods, 2 weeks). Replays go through writeCell, and the positions the log reports
// are gathered in values.
class ChangeRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetSchool(5, 2, 2);
    ban = test::AddTinyClass(QStringLiteral("初一级"), QStringLiteral("1班"));
    test::AddTinySubject(ban, QStringLiteral("语文"), QString(), 4);
    test::AddTinySubject(ban, QStringLiteral("数学"), QString(), 4);
    SetPlaceLessonForUndo(&writeCell);
    QObject::connect(&rec(), &SkRecClass::ValueChange, &rec(),
                     [this](qint32 v) { values.append(v); });
  }
  void TearDown() override {
    SetPlaceLessonForUndo(nullptr);
    // The log is one object that outlives the fixture, while the connected lambda holds this. Left
    // connected, the next signal would write into a destroyed test.
    QObject::disconnect(&rec(), &SkRecClass::ValueChange, nullptr, nullptr);
  }
  static SkRecClass& rec() { return ChangeRecord(); }
  // One user action: each change is written to the cell and recorded.
  void action(std::initializer_list<std::pair<qint16, const char*>> changes) {
    // Starts the step count at 0. Undo and redo take a step 0 as the start of an action, so
    // without this call the changes would run into the action before.
    rec().SetDqPoint(0);
    for (const auto& [cell, course] : changes) {
      CellRecord& k = M.Classes[ban].课表[cell];
      // The old course must be read before the cell is overwritten, as undo puts it back.
      const QString old = k.课程;
      k.课程 = QString::fromUtf8(course);
      rec().Add(ban, cell, k.课程, old);
    }
  }
  QString cell(qint16 c) const { return M.Classes[ban].课表[c].课程; }

  qint16 ban = 0;
  QList<qint32> values;
};

TEST_F(ChangeRecordTest, ClearEmptiesAndOpens) {
  values.clear();
  rec().Clear();
  EXPECT_EQ(rec().Count(), 0);
  EXPECT_EQ(rec().POINT(), 0);
  EXPECT_EQ(rec().DqPoint(), -1);
  // Clearing reports the new position 0 even though there is nothing to undo.
  EXPECT_EQ(values, QList<qint32>{0});
  EXPECT_EQ(rec().ReadRecTxt(0), QString());
}

TEST_F(ChangeRecordTest, ClosedRecordIgnoresChangesAndRestartsStepsAtMinusOne) {
  rec().CloseRec();
  values.clear();
  rec().Add(ban, 0, QStringLiteral("语文"), QString());
  EXPECT_EQ(rec().Count(), 0);
  EXPECT_TRUE(values.isEmpty());
  rec().OpenRec();
  // No SetDqPoint(0) came before this change, so it is recorded but the step count stays at -1.
  rec().Add(ban, 0, QStringLiteral("语文"), QString());
  EXPECT_EQ(rec().Count(), 1);
  EXPECT_EQ(rec().DqPoint(), -1);
}

TEST_F(ChangeRecordTest, UndoAndRedoWalkWholeActions) {
  action({{0, "语文"}, {2, "数学"}, {4, "语文"}});  // A: steps 0, 1, 2
  action({{6, "数学"}, {0, "数学"}});               // B: steps 0, 1
  ASSERT_EQ(rec().Count(), 5);
  // Entries count from 1: A fills 1 to 3 and B fills 4 and 5, so entry 4 is B's first step.
  EXPECT_EQ(rec().Entry(4).DqPoint, 0);
  EXPECT_EQ(rec().Entry(5).DqPoint, 1);

  values.clear();
  rec().MovePre(0);
  // The position is the number of entries in force. Undoing B takes it from 5 to 3 in one move.
  EXPECT_EQ(rec().POINT(), 3);
  // Both actions wrote cell 0, so undoing B brings back A's course and not an empty cell.
  EXPECT_EQ(cell(0), QStringLiteral("语文"));
  EXPECT_EQ(cell(6), QString());
  rec().MovePre(0);
  EXPECT_EQ(rec().POINT(), 0);
  EXPECT_EQ(cell(0), QString());
  EXPECT_EQ(cell(2), QString());
  rec().MovePre(0);  // nothing left: still reports 0
  EXPECT_EQ(rec().POINT(), 0);

  rec().MoveNext(0);
  EXPECT_EQ(rec().POINT(), 3);
  EXPECT_EQ(cell(4), QStringLiteral("语文"));
  EXPECT_EQ(cell(6), QString());
  rec().MoveNext(0);
  EXPECT_EQ(rec().POINT(), 5);
  EXPECT_EQ(cell(0), QStringLiteral("数学"));
  rec().MoveNext(0);  // nothing to redo: the position stays at the end
  EXPECT_EQ(rec().POINT(), 5);
  // One value for each of the six moves, including the two that found nothing to do.
  EXPECT_EQ(values, (QList<qint32>{3, 0, 0, 3, 5, 5}));
}

TEST_F(ChangeRecordTest, ANewChangeCutsTheRedoTail) {
  action({{0, "语文"}, {2, "数学"}, {4, "语文"}});
  action({{6, "数学"}, {0, "数学"}});
  // Leaves entries 4 and 5 as the tail that could be redone.
  rec().MovePre(0);
  values.clear();
  action({{8, "语文"}});
  // The three entries of the first action stay, the two undone ones are dropped, and the new one
  // becomes entry 4.
  EXPECT_EQ(rec().Count(), 4);
  EXPECT_EQ(values, QList<qint32>{4});
  EXPECT_EQ(rec().POINT(), rec().Count());  // nothing to redo
}

TEST_F(ChangeRecordTest, UndoOfAPlacementIntoAnEmptyCellClearsIt) {
  action({{3, "数学"}});
  // The name 数学 can now no longer be found in the class. Undoing its placement must not need it,
  // since what goes back is the empty cell before it.
  M.Classes[ban].科目[1].名称 = QStringLiteral("物理");  // old course no longer a subject
  action({{5, "语文"}});
  rec().MovePre(0);
  rec().MovePre(0);
  EXPECT_EQ(cell(3), QString());
}

// Replayed by name, no lesson is subject -1, never the class's unnamed
// placeholder subject.
TEST_F(ChangeRecordTest, NoLessonReplaysAsNoSubject) {
  // Static, so that the lambda can use it without a capture; one with captures would not convert
  // to the plain function pointer the setter is given elsewhere. It is cleared because it keeps
  // its contents when the test is repeated in one process.
  static QList<qint16> placed;
  placed.clear();
  SetPlaceLessonForUndo([](qint16, qint16, qint16 km, qint16, qint16, qint16&) -> qint16 {
    placed.append(km);
    return -1;
  });
  // A lookup of the empty name would match this record and give its index in place of -1.
  M.Classes[ban].科目.append(ClassSubjectRecord{});
  action({{0, ""}});
  rec().MovePre(0);
  rec().MoveNext(0);
  EXPECT_EQ(placed, (QList<qint16>{-1, -1}));
}

TEST_F(ChangeRecordTest, EntriesOfAClassThatIsGoneAreSkipped) {
  action({{0, "语文"}});
  // The class record stays but has no cells, so cell 0 of the entry is out of range. The replay
  // must skip the write and still move the position.
  M.Classes[ban].课表.resize(0);
  rec().MovePre(0);
  EXPECT_EQ(rec().POINT(), 0);
}

TEST_F(ChangeRecordTest, ListingShowsTheLastActionInTheLastWeekCopy) {
  M.日期名称[1] = QStringLiteral("星期一");
  // With two weeks a cell is slot times 2 plus week. Cell 0 is recorded but not listed, and the
  // other two are listed newest first.
  action({{0, "语文"}, {1, "数学"}, {3, "语文"}});  // cells 0 (week 0), 1 and 3 (week 1)
  // Cell 3 = slot 1 (day 1, period 0), week 1; cell 1 = slot 0, week 1.
  EXPECT_EQ(
      rec().ReadRecTxt(0),
      QStringLiteral("初一级1班 星期一第1节 空课→语文\r\n初一级1班 星期日第1节 空课→数学\r\n"));
}

}  // namespace
}  // namespace zu
