/*
 * Covers combined courses, taught to several classes at once, from the store functions up to the
 * editor window. A course is kept as a record with a mark per slot, and StoreSpecialCourse copies
 * it into the timetable cells of its classes and teachers, so both sides have to agree after each
 * step. Teachers hold the record's index, which means that deleting one record has to renumber the
 * later ones. The last fixture keeps the window open while courses are dissolved from outside,
 * where the window must find its course again before it writes.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "DialogTestHelpers.h"
#include "dialogs/SetKCts.h"
#include "dialogs/SetKCtsForm.h"
#include "mainwindow/Pickers.h"
#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"
#include "operations/GradesClasses.h"
#include "operations/SpecialCourses.h"
#include "rules/LessonOps.h"
#include "support/FakeFrontend.h"
#include "support/SchoolChecker.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

// Two weeks of 2 days × 2 periods: slot s is cells 2s and 2s + 1.
class SpecialCourseEditor : public ::testing::Test {
 protected:
  // Some tests call this again by hand for each case, so it has to rebuild the whole state and not
  // count on a new fixture object.
  void SetUp() override {
    SetFrontend(&ui);
    test::ResetSchool(2, 2, 2);
    pickers::ResetPickers();
    a = test::AddTinyClass(QStringLiteral("一年级"), QStringLiteral("1班"));
    b = test::AddTinyClass(QStringLiteral("一年级"), QStringLiteral("2班"));
    test::AddTinyTeacher(QStringLiteral("张三"));
    test::AddTinyTeacher(QStringLiteral("李四"));
    // The index of the shown record is static and outlives the window, so an earlier test could
    // otherwise decide which course opens first.
    SetKCts::t = 0;
  }
  void TearDown() override {
    pickers::ResetPickers();
    SetFrontend(nullptr);
  }
  // Builds what the editor would pass on for one teacher. Week -1 places the course in both weeks,
  // 0 or 1 in that week alone.
  static ShownCourse course(const char* name, const char* teacher, QStringList classes,
                            const char* mask, qint16 week = -1) {
    return ShownCourse{QString::fromUtf8(name),
                       {QString::fromUtf8(teacher)},
                       classes,
                       QString::fromUtf8(mask),
                       week};
  }
  static const CellRecord& cell(qint16 ban, int c) { return M.Classes[ban].课表[c]; }
  // The key is built at the time of the call, so these helpers keep matching a class after it is
  // renamed.
  QString A() const { return M.Classes[a].Key(); }
  QString B() const { return M.Classes[b].Key(); }
  test::FakeFrontend ui;
  qint16 a = 0, b = 0;
};

TEST_F(SpecialCourseEditor, SlotTextOfACourse) {
  SpecialCourseRecord r;
  // Each slot is followed by a bar, the last one included, so 1, 0, 1, 0 gives "1||1||". A course
  // without slots gives an empty text instead of four bars.
  r.课表 = {1, 0, 1, 0};
  EXPECT_EQ(CourseSlotText(r), QStringLiteral("1||1||"));
  r.课表 = {0, 0, 0, 0};
  EXPECT_EQ(CourseSlotText(r), QString());
}

TEST_F(SpecialCourseEditor, StoreWritesCellsAndShortTextLeavesSlotsFree) {
  // The mask stops after slot 1, and the missing slots 2 and 3 count as free. Slot 1 in both weeks
  // is cells 2 and 3.
  StoreSpecialCourse(0, course("音乐", "张三", {A(), B()}, "|1"));
  EXPECT_EQ(M.SpecialCourses[0].课表, (QList<qint16>{0, 1, 0, 0}));
  for (qint16 ban : {a, b})
    for (int c : {2, 3}) {
      EXPECT_EQ(cell(ban, c).特殊, 1);
      EXPECT_EQ(cell(ban, c).课程, QStringLiteral("音乐"));
    }
  EXPECT_EQ(M.Teachers[0].大课[2], 1);
  // The teacher's cell holds the index of the course, here 0. A free cell holds -1, so 0 must not
  // be taken for empty.
  EXPECT_EQ(M.Teachers[0].课表[3], 0);
  EXPECT_EQ(cell(a, 0).课程, QString());
}

TEST_F(SpecialCourseEditor, UntickedClassAndDroppedSlotKeepNoLesson) {
  StoreSpecialCourse(0, course("音乐", "张三", {A(), B()}, "1|1"));
  // The first store filled cells 0 to 3 of both classes. The second drops class 2 and slot 0, so
  // the old cells must be emptied before the new ones are written, or they would keep 音乐 without a
  // course behind it.
  StoreSpecialCourse(0, course("音乐", "张三", {A()}, "|1"));
  for (int c : {0, 1, 2, 3}) {
    EXPECT_EQ(cell(b, c).课程, QString()) << c;
    EXPECT_EQ(cell(b, c).特殊, 0);
  }
  EXPECT_EQ(cell(a, 0).课程, QString());
  EXPECT_EQ(cell(a, 0).教师, QString());
  EXPECT_EQ(cell(a, 2).课程, QStringLiteral("音乐"));
  // Both teacher arrays have to be released together: the index goes back to -1 and the combined
  // mark to 0.
  EXPECT_EQ(M.Teachers[0].课表[0], -1);
  EXPECT_EQ(M.Teachers[0].大课[0], 0);
}

TEST_F(SpecialCourseEditor, DeleteRemovesOnlyItsOwnLessons) {
  // 音乐 in week 2 of slot 1 for class 1, 美术 in week 1 of the same slot for class 2.
  StoreSpecialCourse(0, course("音乐", "张三", {A()}, "|1", 1));
  // 美术 takes cell 2 (slot 1, week 0) right beside 音乐 in cell 3 (slot 1, week 1). A delete that
  // cleared the whole slot would hit it.
  const qint16 second = NewSpecialCourse(QStringLiteral("美术"));
  StoreSpecialCourse(second, course("美术", "李四", {B()}, "|1", 0));
  const qint16 third = NewSpecialCourse(QStringLiteral("体育"));
  StoreSpecialCourse(third, course("体育", "李四", {A()}, "|||1"));
  ASSERT_EQ(M.SpecialCourses.size(), 3);

  // The result is the index to show next. It stays 0, where 美术 has moved up.
  EXPECT_EQ(DeleteSpecialCourseRecord(0), 0);
  ASSERT_EQ(M.SpecialCourses.size(), 2);
  EXPECT_EQ(cell(a, 3).课程, QString());  // its own cell is emptied
  // An emptied cell also gets its preset back to 自动, so nothing of the course is left in it.
  EXPECT_EQ(cell(a, 3).预设, QStringLiteral("自动"));
  EXPECT_EQ(M.Teachers[0].课表[3], -1);
  // The others stay, and their teachers follow them to their new index.
  EXPECT_EQ(cell(b, 2).课程, QStringLiteral("美术"));
  EXPECT_EQ(cell(b, 2).特殊, 1);
  EXPECT_EQ(cell(a, 6).课程, QStringLiteral("体育"));
  EXPECT_EQ(M.Teachers[1].课表[2], 0);
  // 体育 was record 2 and is now record 1, so the number in 李四's cells has to drop with it.
  EXPECT_EQ(M.Teachers[1].课表[6], 1);
  EXPECT_EQ(M.Teachers[1].大课[6], 1);

  // The last record goes: the one before is shown.
  EXPECT_EQ(DeleteSpecialCourseRecord(1), 0);
  EXPECT_EQ(DeleteSpecialCourseRecord(0), 0);
  // The list keeps one blank record after the last course is gone, so the editor still has
  // something to show.
  ASSERT_EQ(M.SpecialCourses.size(), 1);
  EXPECT_EQ(M.SpecialCourses[0].课程, QString());
  EXPECT_EQ(M.SpecialCourses[0].课表, QList<qint16>(4, 0));
  EXPECT_EQ(cell(b, 2).课程, QString());
  // This writes the records into the cells once more, so a mark left behind in a record would show
  // up as a lesson.
  ApplySpecialCourses();  // applying again brings nothing back
  EXPECT_EQ(cell(a, 6).课程, QString());
}

TEST_F(SpecialCourseEditor, NewReusesAnEmptyLastRecord) {
  // The school starts with one blank record, which is why the first course gets index 0 and only
  // the second one is appended.
  EXPECT_EQ(NewSpecialCourse(QStringLiteral("音乐")), 0);
  EXPECT_EQ(NewSpecialCourse(QStringLiteral("美术")), 1);
  // Storing an empty name blanks the last record, and the next new course takes it over at index 1
  // instead of adding a third.
  StoreSpecialCourse(1, course("", "", {}, ""));
  EXPECT_EQ(NewSpecialCourse(QStringLiteral("体育")), 1);
  // A reused record starts from the defaults: both weeks, and a class list with one empty name.
  EXPECT_EQ(M.SpecialCourses[1].周, -1);
  EXPECT_EQ(M.SpecialCourses[1].班级, QStringList{QString()});
}

TEST_F(SpecialCourseEditor, WindowBrowsesCreatesAndStores) {
  auto* w = new SetKCts(nullptr);
  EXPECT_EQ(w->Label4->text(), QStringLiteral("当前:1/1"));
  EXPECT_TRUE(w->Command13->isEnabled());
  EXPECT_TRUE(w->Command3->isEnabled());
  // With a blank record there is nothing to delete and no course to tick classes for, so both
  // controls are off.
  EXPECT_FALSE(w->Command14->isEnabled());
  EXPECT_FALSE(w->List2->isEnabled());
  // Button 0 stands for both weeks and button n for week n - 1. Two weeks leave button 3 unused.
  // The window is not shown yet, so isVisibleTo has to be asked instead of isVisible.
  EXPECT_FALSE(w->Option1[3]->isVisibleTo(w));
  EXPECT_TRUE(w->Option1[2]->isVisibleTo(w));

  QString chosen;
  // Returns chosen through a reference, so the same hook first plays an empty answer and then a
  // real one.
  pickers::SelectGroup = [&](QWidget*, const QString& given, qint16 gs) {
    EXPECT_EQ(given, QString());
    EXPECT_EQ(gs, 1);
    return chosen;
  };
  QTest::mouseClick(w->Command13, Qt::LeftButton);  // nothing chosen
  EXPECT_EQ(M.SpecialCourses[0].课程, QString());
  // Of several names only the first is taken, without its spaces.
  chosen = QStringLiteral(" 音乐 |美术");
  QTest::mouseClick(w->Command13, Qt::LeftButton);
  EXPECT_EQ(w->Text1->text(), QStringLiteral("音乐"));
  EXPECT_TRUE(w->List2->isEnabled());
  ASSERT_EQ(w->List2->count(), 2);
  EXPECT_TRUE(w->Option1[0]->isChecked());

  pickers::SelectTea = [](QWidget*, const QString& given, qint16 gs, bool) {
    EXPECT_EQ(given, QStringLiteral("|"));
    EXPECT_EQ(gs, 0);
    // Empty parts between the bars are skipped, which leaves two teachers in the list.
    return QStringLiteral("张三||李四|");
  };
  w->ChooseTeachers();
  ASSERT_EQ(w->List1->count(), 2);
  // visualItemRect is in viewport coordinates, so the clicks have to go to the viewport and not to
  // the list itself.
  const QRect second = w->List2->visualItemRect(w->List2->item(1));
  QTest::mouseClick(w->List2->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(w->List2->item(1)->checkState(), Qt::Checked);
  // Two clicks on the check box take the tick away and set it again, so the row ends as it was.
  QTest::mouseClick(w->List2->viewport(), Qt::LeftButton, {}, second.topLeft() + QPoint(8, 4));
  QTest::mouseClick(w->List2->viewport(), Qt::LeftButton, {}, second.topLeft() + QPoint(8, 4));
  EXPECT_EQ(w->List2->item(1)->checkState(), Qt::Checked);  // on the box as well
  w->Text2->setText(QStringLiteral("1|"));
  w->Option1[2]->setChecked(true);
  QTest::mouseClick(w->Command1, Qt::LeftButton);
  const SpecialCourseRecord& r = M.SpecialCourses[0];
  EXPECT_EQ(r.教师, (QStringList{QStringLiteral("张三"), QStringLiteral("李四")}));
  EXPECT_EQ(r.班级, QStringList{B()});
  EXPECT_EQ(r.周, 1);
  // Slot 0 in week 1 is cell 1, and cell 0 belongs to week 0 and stays empty.
  EXPECT_EQ(cell(b, 1).课程, QStringLiteral("音乐"));
  EXPECT_EQ(cell(b, 0).课程, QString());

  auto* again = new SetKCts(nullptr);
  // The new window reads the stored record, so the typed "1|" now appears in its full form with
  // one bar per slot.
  EXPECT_EQ(again->Text2->text(), QStringLiteral("1||||"));
  EXPECT_EQ(again->List2->item(1)->checkState(), Qt::Checked);
  again->Text1->clear();
  again->List2->item(1)->setCheckState(Qt::Checked);
  // Classes can only be ticked for a named course. CheckNamed tells the user and takes the tick
  // away again.
  EXPECT_FALSE(again->CheckNamed());
  EXPECT_EQ(ui.Messages().size(), 1);
  EXPECT_EQ(again->List2->item(1)->checkState(), Qt::Unchecked);
  QTest::mouseClick(again->Command2, Qt::LeftButton);  // 取消 stores nothing
  EXPECT_EQ(M.SpecialCourses[0].课程, QStringLiteral("音乐"));
}

TEST_F(SpecialCourseEditor, CancelAfterDeleteKeepsTheOtherCourses) {
  StoreSpecialCourse(0, course("音乐", "张三", {A()}, "1"));
  const qint16 k = NewSpecialCourse(QStringLiteral("美术"));
  StoreSpecialCourse(k, course("美术", "李四", {B()}, "1"));
  SetKCts::t = 0;
  auto* w = new SetKCts(nullptr);
  // Deleting takes effect at once, so the cancel below has nothing to bring back. It must not
  // write the window's old view over 美术 either, which has moved to index 0.
  QTest::mouseClick(w->Command14, Qt::LeftButton);
  EXPECT_EQ(w->Label4->text(), QStringLiteral("当前:1/1"));
  EXPECT_EQ(w->Text1->text(), QStringLiteral("美术"));
  QTest::mouseClick(w->Command2, Qt::LeftButton);
  EXPECT_EQ(cell(a, 0).课程, QString());
  EXPECT_EQ(cell(b, 0).课程, QStringLiteral("美术"));
  // 李四 now points to index 0, the new place of 美术.
  EXPECT_EQ(M.Teachers[1].课表[0], 0);
  EXPECT_EQ(M.Teachers[1].大课[1], 1);
}

// The editor's store and delete write cells that the undo log does not
// know: undo never reaches back past them. A combined 数学 of both classes
// in slot 1 after a recorded placement; then 清空课表 of 1班, the editor's
// delete or a store of the course moved to slot 2, the deletion of 2班's
// 语文, and undo of everything: bookings, marks and courses agree, and the
// stored course keeps its lessons.
TEST_F(SpecialCourseEditor, UndoNeverReachesBackPastTheEditorsWrites) {
  InstallLessonOperations();
  M.EnforceWeeklyCounts = 0;
  const QString yw = QStringLiteral("语文"), sx = QStringLiteral("数学");
  const QString zhang = QStringLiteral("张三"), li = QStringLiteral("李四");
  struct Case {
    const char* what;
    bool store;
  };
  for (const Case& c : {Case{"delete", false}, Case{"store moved", true}}) {
    SCOPED_TRACE(c.what);
    // Both cases need an untouched school, so the fixture is rebuilt inside the loop and the
    // lesson operations are installed again after it.
    SetUp();
    InstallLessonOperations();
    for (qint16 ban : {a, b}) {
      test::AddTinySubject(ban, yw, zhang, 4);
      test::AddTinySubject(ban, sx, li, 4);
    }
    qint16 waive = -1;
    // This lesson sits in cell 4, which is slot 2 in week 0, just where the moved course will go.
    // It is placed before the log is cleared, so undo does not know it.
    PlaceLesson(b, 4, FindClassSubject(b, yw), 0, -1, waive);
    ChangeRecord().Clear();
    ChangeRecord().SetDqPoint(0);
    // The one placement recorded before the editor writes. Its cell 2 lies in slot 1, so the
    // combined course stored next covers it, and undoing it later would damage that course.
    PlaceLesson(a, 2, FindClassSubject(a, yw), 0, 0, waive);
    const qint16 k = NewSpecialCourse(sx);
    StoreSpecialCourse(k, course("数学", "李四", {A(), B()}, "|1"));
    ASSERT_EQ(cell(a, 2).特殊, 1);
    ClearAutoLessons(a, 0);
    if (c.store)
      StoreSpecialCourse(k, course("数学", "李四", {A(), B()}, "||1"));
    else
      DeleteSpecialCourseRecord(k);
    ASSERT_GE(DeleteClassSubject(b, yw), 0);
    while (ChangeRecord().POINT() > 0) ChangeRecord().MovePre(0);
    // CheckSchool returns a list of problems. Joining them lets a failure print them all, and the
    // school is consistent when the text is empty.
    EXPECT_EQ(test::CheckSchool().join(u'\n').toStdString(), "");
    // From the records to the cells: each marked slot must hold 数学 with the combined mark in both
    // classes and both weeks. The blank record left by the delete case is skipped.
    for (const SpecialCourseRecord& r : M.SpecialCourses) {
      if (r.课程.isEmpty()) continue;
      for (qint16 ban : {a, b})
        for (int s = 0; s < r.课表.size(); ++s)
          for (int w = 0; w < 2 && r.课表[s] == 1; ++w) {
            EXPECT_EQ(cell(ban, 2 * s + w).特殊, 1) << ban << " slot " << s;
            EXPECT_EQ(cell(ban, 2 * s + w).课程, sx) << ban << " slot " << s;
          }
    }
    // The other direction, from the cells to the records: a cell with the combined mark must
    // belong to some course. The query asks for one class and one slot, so cell 5 gives slot 2 and
    // the mask "||1|".
    for (qint16 ban : {a, b})
      for (int i = 0; i < 8; ++i)
        if (cell(ban, i).特殊 == 1) {
          QStringList mask(4);
          mask[i / 2] = QStringLiteral("1");
          const qint16 held = FindSpecialCourseConflict(QString::number(ban), mask.join(u'|'), -1);
          EXPECT_GE(held, 0) << "a combined mark without its course in " << ban << " cell " << i;
        }
    // 张三 teaches only 语文 here, so a combined mark in his row could only be a leftover of 李四's
    // course.
    const qint16 t = FindTeacher(zhang);
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(M.Teachers[t].大课[i], 0) << "张三 takes no combined course, cell " << i;
  }
}

// 音乐, 美术 and 体育 of both classes, one slot each; the editor shows 美术
// while the grid dissolves another course.
class StaleSpecialCourseEditor : public SpecialCourseEditor {
 protected:
  // Records 0, 1 and 2 take slots 0, 1 and 2 in both classes, with no overlap, so a wrong write
  // shows in the cells of exactly one course.
  void SetUp() override {
    SpecialCourseEditor::SetUp();
    const char* const names[] = {"音乐", "美术", "体育"};
    const char* const masks[] = {"1", "|1", "||1"};
    for (int i = 0; i < 3; ++i) {
      const qint16 k = NewSpecialCourse(QString::fromUtf8(names[i]));
      StoreSpecialCourse(k, course(names[i], "张三", {A(), B()}, masks[i]));
    }
    // The window picks its record when it is created, so the index has to be set first.
    SetKCts::t = 1;
    w = new SetKCts(nullptr);
    w->show();
    ASSERT_EQ(w->Text1->text(), QStringLiteral("美术"));
    // This edit is not stored yet. It tells the two outcomes apart: 美术 has one class if the window
    // saved and two if it did not.
    w->List2->item(1)->setCheckState(Qt::Unchecked);  // 美术 for 1班 only
  }
  void TearDown() override {
    // The window may already be gone after 确定, which the QPointer then shows as null. It is closed
    // before the base class takes the frontend away.
    if (w) w->close();
    SpecialCourseEditor::TearDown();
  }
  // The course names in record order, for comparing the whole list at once.
  static QStringList names() {
    QStringList out;
    for (const SpecialCourseRecord& r : M.SpecialCourses) out.append(r.课程);
    return out;
  }
  QPointer<SetKCts> w;
};

TEST_F(StaleSpecialCourseEditor, ButtonsStoreTheShownCourseAfterADissolve) {
  struct Case {
    const char* button;
    const char* shownAfter;  // "" when the editor closed
  };
  // 美术 has become the first record, so ↑ has nowhere to go and stays on it, while ↓ moves on to
  // 体育.
  const Case cases[] = {{"确定", ""}, {"↑", "美术"}, {"↓", "体育"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Each button needs a new school and window. The explicit pair runs inside the one that gtest
    // calls itself, so TearDown must cope with a window that is already closed.
    TearDown();
    SetUp();
    ASSERT_EQ(DeleteSpecialCourseAt(a, 0, 0), 0);  // 音乐, from the grid
    // The open window renumbers itself without any click: 美术 was the second of three and is now
    // the first of two.
    EXPECT_EQ(w->Label4->text(), QStringLiteral("当前:1/2"));
    // Drops the calls recorded so far, so the message check below sees only what the button
    // caused.
    ui.calls.clear();
    QTest::mouseClick(test::ButtonWithText(w, QString::fromUtf8(c.button)), Qt::LeftButton);
    EXPECT_TRUE(ui.Messages().isEmpty());
    if (*c.shownAfter) {
      ASSERT_TRUE(w && w->isVisible());
      EXPECT_EQ(w->Text1->text(), QString::fromUtf8(c.shownAfter));
    } else {
      EXPECT_TRUE(!w || !w->isVisible());
    }
    EXPECT_EQ(names(), (QStringList{QStringLiteral("美术"), QStringLiteral("体育")}));
    // The edit must land in record 0. Written to the old index 1 it would have replaced 体育, which
    // still has both classes.
    EXPECT_EQ(M.SpecialCourses[0].班级, QStringList{A()});
    EXPECT_EQ(M.SpecialCourses[1].班级, (QStringList{A(), B()}));
    for (int c2 : {2, 3}) {
      EXPECT_EQ(cell(a, c2).课程, QStringLiteral("美术"));
      // Storing also clears the cells of the class that was unticked before the dissolve.
      EXPECT_EQ(cell(b, c2).课程, QString());
    }
    for (qint16 ban : {a, b})
      for (int c2 : {4, 5}) EXPECT_EQ(cell(ban, c2).课程, QStringLiteral("体育"));
  }
}

TEST_F(StaleSpecialCourseEditor, DeleteRemovesTheShownCourseAfterADissolve) {
  ASSERT_EQ(DeleteSpecialCourseAt(a, 0, 0), 0);
  // Record 1, where 美术 used to be, now holds 体育. Deleting by the old index would remove the wrong
  // course.
  QTest::mouseClick(w->Command14, Qt::LeftButton);
  EXPECT_EQ(names(), QStringList{QStringLiteral("体育")});
  EXPECT_EQ(w->Text1->text(), QStringLiteral("体育"));
}

TEST_F(StaleSpecialCourseEditor, StoreIsRefusedWhenTheShownCourseIsGone) {
  for (const char* button : {"确定", "↑", "↓", "删除"}) {
    SCOPED_TRACE(button);
    TearDown();
    SetUp();
    // The result is the index the dissolved course had.
    ASSERT_EQ(DeleteSpecialCourseAt(a, 1, 0), 1);  // 美术 itself
    ui.calls.clear();
    // Copies of both lists, so that a partial write to either the records or the cells would be
    // noticed.
    const QList<SpecialCourseRecord> courses = M.SpecialCourses;
    const QList<ClassRecord> classes = M.Classes;
    QTest::mouseClick(test::ButtonWithText(w, QString::fromUtf8(button)), Qt::LeftButton);
    EXPECT_EQ(ui.Messages(),
              QStringList{QStringLiteral("Ok|这门合班课已被删除或者改动，刚才的修改没有保存。")});
    EXPECT_EQ(M.SpecialCourses, courses);
    EXPECT_EQ(M.Classes, classes);
    ASSERT_TRUE(w && w->isVisible());
    // 体育 has moved up to index 1, the place of the lost course. The window now shows it, and the
    // pending edit is dropped.
    EXPECT_EQ(w->Text1->text(), QStringLiteral("体育"));  // shown afresh at its place
  }
}

// A course made after the shown one was dissolved is another course, even
// with the same values.
TEST_F(StaleSpecialCourseEditor, ACourseLikeTheDissolvedOneIsNotTakenForIt) {
  // The window still shows the dissolved 美术 with class 2 unticked. The new course has the same
  // name, teacher, classes and slot as the stored one had, so comparing values could not tell them
  // apart.
  ASSERT_EQ(DeleteSpecialCourseAt(a, 1, 0), 1);  // 美术 itself
  const qint16 again = NewSpecialCourse(QStringLiteral("美术"));
  StoreSpecialCourse(again, course("美术", "张三", {A(), B()}, "|1"));
  ui.calls.clear();
  QTest::mouseClick(w->Command1, Qt::LeftButton);
  EXPECT_EQ(ui.Messages(),
            QStringList{QStringLiteral("Ok|这门合班课已被删除或者改动，刚才的修改没有保存。")});
  // Had the window taken the new course for its own, the unticked class 2 would be missing here.
  EXPECT_EQ(M.SpecialCourses[again].班级, (QStringList{A(), B()}));
}

// The class list follows a class renamed elsewhere: ticking it stores the
// name it has now.
TEST_F(StaleSpecialCourseEditor, ClassListFollowsARenameElsewhere) {
  const qint16 c = test::AddTinyClass(QStringLiteral("一年级"), QStringLiteral("3班"));
  // Fills the window again with the new class in the list. It also reloads the stored ticks, so
  // the change made in SetUp is lost and class 2 counts again below.
  w->ReWrite();
  ASSERT_EQ(w->List2->count(), 3);
  ASSERT_GE(RenameClass(c, QStringLiteral("丙班")), 0);
  // The text changes without another ReWrite. A stale row would store a name that no class has any
  // more.
  EXPECT_EQ(w->List2->item(2)->text(), QStringLiteral("一年级丙班"));
  w->List2->item(2)->setCheckState(Qt::Checked);
  ui.calls.clear();
  QTest::mouseClick(w->Command1, Qt::LeftButton);
  EXPECT_TRUE(ui.Messages().isEmpty());
  EXPECT_EQ(M.SpecialCourses[1].班级, (QStringList{A(), B(), QStringLiteral("一年级丙班")}));
}

}  // namespace
}  // namespace zu
