// The modeless windows that store into the school, side by side: each stores
// into the record it shows wherever that record stands now, refuses with a
// message when it is gone, and refuses every store while a scheduling run
// works.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "DialogTestHelpers.h"
#include "dialogs/KmForm.h"
#include "dialogs/NewBan.h"
#include "dialogs/SetBan.h"
#include "dialogs/SetClassRom.h"
#include "dialogs/SetGroup.h"
#include "dialogs/SetLj.h"
#include "dialogs/SetShiJian.h"
#include "dialogs/SetTeaForm.h"
#include "dialogs/SystemSet.h"
#include "dialogs/TeacherAssignment.h"
#include "mainwindow/Pickers.h"
#include "model/Lookups.h"
#include "model/RunState.h"
#include "model/School.h"
#include "model/ShownRecord.h"
#include "operations/ClassSubjects.h"
#include "operations/GradesClasses.h"
#include "operations/OperationHelpers.h"
#include "operations/Periods.h"
#include "operations/RoomsGroups.h"
#include "rules/SlotCodes.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"
#include "views/TSset.h"

namespace zu {
namespace {

// One window over two records of its kind: how to open it on record 1,
// what to type, the records' names, how another window deletes one, and
// the value the edit stores.
struct Window {
  // Label for SCOPED_TRACE and also the key by which windowOf() joins this entry to the tables
  // further down, so a changed label must be changed there too.
  const char* what;
  // Opens the window on the record at zero-based index 1, the later of the two, so that deleting
  // the earlier one shifts its position from 1 to 0.
  std::function<QWidget*()> openOnSecond;
  // Types into one field and stops there. Nothing is stored until press() clicks 确定, which leaves
  // room to change the school in between.
  std::function<void(QWidget*)> edit;
  // In list order: names[0] is the record in front, names[1] the one the window shows. They must
  // match what SetUp() enters.
  const char* names[2];
  // Takes a name, not an index, so it still hits the intended record after an earlier deletion has
  // shifted the list.
  std::function<void(const QString&)> deleteElsewhere;
  // Gives an empty string when no record has that name, so a missing record fails the comparison
  // with the typed text instead of crashing the test.
  std::function<QString(const QString&)> storedValue;  // of the record named so
  // UTF-8 text, compared mostly as a prefix of the stored value.
  const char* typed;
};

// Every entity list as it stands, to see that a refusal changed nothing.
struct Lists {
  // The initialisers copy the school's lists at the moment a Lists is constructed. A plain "const
  // Lists before;" is therefore a snapshot, and a later "Lists{}" is a second one to compare it
  // with.
  QList<GradeRecord> grades = M.Grades;
  QList<ClassRecord> classes = M.Classes;
  QList<TeacherRecord> teachers = M.Teachers;
  QList<RoomRecord> rooms = M.Rooms;
  QList<GroupRecord> groups = M.Groups;
  QList<PeriodRecord> periods = M.Periods;
  // Compares the lists member by member, so one changed field in one record is enough to make two
  // snapshots differ.
  friend bool operator==(const Lists&, const Lists&) = default;
};

// For stores that may rightly change a field: only the list sizes are compared, where the equality
// of Lists would report the edit itself as a difference.
void ExpectNoRecordAddedOrLost(const Lists& before) {
  EXPECT_EQ(M.Grades.size(), before.grades.size());
  EXPECT_EQ(M.Classes.size(), before.classes.size());
  EXPECT_EQ(M.Teachers.size(), before.teachers.size());
  EXPECT_EQ(M.Rooms.size(), before.rooms.size());
  EXPECT_EQ(M.Groups.size(), before.groups.size());
}

// Two grades with a class each (one subject each), two teachers, two
// rooms, two groups.
class StaleRecordDialogs : public ::testing::Test {
 protected:
  // The order of entry fixes the indexes the tests rely on: 一年级, 一年级1班, 张三, 语文 and 101 stand at 0,
  // and 二年级, 二年级1班, 李四, 数学 and 102 at 1.
  void SetUp() override {
    // Installed first, so that a message raised while the school is being built already goes to
    // the fake.
    SetFrontend(&ui);
    // A test may replace a picker function, as the course picker is replaced further down; this
    // puts the defaults back.
    pickers::ResetPickers();
    test::ResetSchool(5, 4, 1);
    const qint16 a = test::AddTinyClass(QStringLiteral("一年级"), QStringLiteral("1班"));
    const qint16 b = test::AddTinyClass(QStringLiteral("二年级"), QStringLiteral("1班"));
    test::AddTinyTeacher(QStringLiteral("张三"));
    test::AddTinyTeacher(QStringLiteral("李四"));
    test::AddTinySubject(a, QStringLiteral("语文"), QStringLiteral("张三"), 4);
    test::AddTinySubject(b, QStringLiteral("数学"), QStringLiteral("李四"), 4);
    AddRoom(QStringLiteral("101"), QString());
    AddRoom(QStringLiteral("102"), QString());
  }
  // Runs after each test and also between the rounds of a loop, through openEditedAfresh() or a
  // direct call, so it has to leave no window behind for the next round to find.
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QDialog*>(w)) w->close();
    // Deletion requested through deleteLater() waits for an event loop, and none runs here.
    // Sending the DeferredDelete events by hand destroys the closed windows now, before the school
    // under them is rebuilt.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    pickers::ResetPickers();
    // Comes last, so that anything a closing window reports still reaches the fake.
    SetFrontend(nullptr);
  }

  // Returned by value. A caller that keeps a pointer or reference to an entry, as windowOf()
  // gives, must hold the vector in a variable of its own for as long.
  static std::vector<Window> windows() {
    std::vector<Window> out;
    out.push_back(
        {"grade dialog",
         [] {
           ShowSetLj(nullptr, qint16(1));
           return static_cast<QWidget*>(OpenSetLj());
         },
         [](QWidget* w) { static_cast<SetLj*>(w)->Text2->setText(QStringLiteral("初二")); },
         {"一年级", "二年级"},
         [](const QString& n) { DeleteGrade(n); },
         [](const QString& n) {
           // At() yields null for the index of a name that was not found, which is why the result
           // is tested before the field is read.
           const GradeRecord* g = At(M.Grades, FindGrade(n));
           return g ? g->简称 : QString();
         },
         "初二"});
    // DeleteClass() takes an index, so the class is looked up by its key at the moment of
    // deletion; an index taken earlier could point at a neighbour by then.
    out.push_back(
        {"class dialog",
         [] {
           ShowSetBan(nullptr, qint16(1));
           return static_cast<QWidget*>(OpenSetBan());
         },
         [](QWidget* w) { static_cast<SetBan*>(w)->TxtBZR->setText(QStringLiteral("李四")); },
         {"一年级1班", "二年级1班"},
         [](const QString& n) { DeleteClass(FindClass(n)); },
         [](const QString& n) {
           const ClassRecord* c = At(M.Classes, FindClass(n));
           return c ? c->班主任 : QString();
         },
         "李四"});
    // The number of classes is stored as a number, so it is turned back into text to be compared
    // with the typed "3".
    out.push_back(
        {"room dialog",
         [] {
           ShowSetClassRom(nullptr, qint16(1));
           return static_cast<QWidget*>(OpenSetClassRom());
         },
         [](QWidget* w) { static_cast<SetClassRom*>(w)->Text2->setText(QStringLiteral("3")); },
         {"101", "102"},
         [](const QString& n) { DeleteRoom(n); },
         [](const QString& n) {
           const RoomRecord* r = At(M.Rooms, FindRoom(n));
           return r ? QString::number(r->班数) : QString();
         },
         "3"});
    out.push_back(
        {"subjects and groups dialog",
         [] {
           ShowSetGroup(nullptr, qint16(1), false);
           return static_cast<QWidget*>(OpenSetGroup());
         },
         [](QWidget* w) { static_cast<SetGroup*>(w)->Text4->setText(QStringLiteral("sx2")); },
         {"语文", "数学"},
         [](const QString& n) { DeleteGroup(n); },
         [](const QString& n) {
           const GroupRecord* g = At(M.Groups, FindGroup(n));
           return g ? g->拼音码 : QString();
         },
         "sx2"});
    // Shows the same kind of record as the entry before it, but another window and another field:
    // the 课时 of the group template's first type setting.
    out.push_back(
        {"group properties",
         [] {
           ShowKmForm(nullptr, qint16(-1), qint16(1));
           return static_cast<QWidget*>(OpenKmForm());
         },
         [](QWidget* w) { static_cast<KmForm*>(w)->Text1[0]->setText(QStringLiteral("9")); },
         {"语文", "数学"},
         [](const QString& n) { DeleteGroup(n); },
         [](const QString& n) {
           const GroupRecord* g = At(M.Groups, FindGroup(n));
           return g ? QString::number(g->Template.TypeSettings[0].课时) : QString();
         },
         "9"});
    out.push_back(
        {"teacher properties",
         [] {
           ShowSetTea(nullptr, nullptr, qint16(1));
           // The teacher window is found by its type among the top-level widgets. The first match
           // is the right one because TearDown() destroyed those of earlier rounds.
           for (QWidget* w : QApplication::topLevelWidgets())
             if (auto* d = qobject_cast<SetTea*>(w)) return static_cast<QWidget*>(d);
           return static_cast<QWidget*>(nullptr);
         },
         [](QWidget* w) { static_cast<SetTea*>(w)->Text4->setText(QStringLiteral("lsx")); },
         {"张三", "李四"},
         [](const QString& n) { DeleteTeacher(n); },
         [](const QString& n) {
           const TeacherRecord* t = At(M.Teachers, FindTeacher(n));
           return t ? t->拼音码 : QString();
         },
         "lsx"});
    return out;
  }

  // A fresh school with the window open on record 1 and edited.
  QPointer<QWidget> openEditedAfresh(const Window& c) {
    // The framework has already run SetUp() once before the test body, so tearing down first keeps
    // the pairs balanced, and the framework's closing TearDown() matches the last SetUp().
    TearDown();
    SetUp();
    // A window may destroy itself once it has stored. The QPointer then turns null, and callers
    // can test it after the click without touching freed memory.
    QPointer<QWidget> w = c.openOnSecond();
    // A window that failed to open is passed on as null, for the caller's ASSERT_TRUE to report
    // under its own trace.
    if (w) c.edit(w);
    return w;
  }

  // Said once that record 1 is gone, and stored nothing into one of its name.
  void expectToldGoneAndNotStored(const Window& c) {
    // A failed ASSERT leaves this helper only, not the test that called it; a caller with more
    // steps to run must check HasFatalFailure() itself.
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_TRUE(ui.Messages()[0].contains(QStringLiteral("已被删除")));
    // Looks the record up by name, so where one of the same name was added again, it is the
    // newcomer that must not hold the typed text.
    EXPECT_FALSE(
        c.storedValue(QString::fromUtf8(c.names[1])).startsWith(QString::fromUtf8(c.typed)));
  }

  void press(QWidget* w) {
    // The click is delivered synchronously: when this returns, the button's handler has run and
    // its messages and changes can be checked.
    QTest::mouseClick(test::ButtonWithText(w, QStringLiteral("确定")), Qt::LeftButton);
  }

  // One object serves all rounds of a loop, and its recorded calls and queued answers carry over
  // from round to round. Hence the clearing before each press.
  test::FakeFrontend ui;
};

TEST_F(StaleRecordDialogs, StoreGoesToTheShownRecordAfterAnEarlierOneIsDeleted) {
  for (const Window& c : windows()) {
    SCOPED_TRACE(c.what);
    QPointer<QWidget> w = openEditedAfresh(c);
    ASSERT_TRUE(w);
    // Moves the shown record from index 1 to 0. A window that stored by its old index would now
    // point past the end of a two-record list.
    c.deleteElsewhere(QString::fromUtf8(c.names[0]));
    // Taken after the deletion, so the later size check covers the store alone.
    const Lists before;
    // Drops whatever opening and deleting reported, so that the messages checked below come from
    // the press.
    ui.calls.clear();
    press(w);
    EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join(u'\n').toStdString();
    // The record is looked up by name, which finds it at its new place; the stored value is
    // printed on failure to show what went in instead.
    EXPECT_TRUE(c.storedValue(QString::fromUtf8(c.names[1])).startsWith(QString::fromUtf8(c.typed)))
        << c.storedValue(QString::fromUtf8(c.names[1])).toStdString();
    // A successful store closes the window, which may then be either destroyed or just hidden.
    EXPECT_TRUE(!w || !w->isVisible());
    ExpectNoRecordAddedOrLost(before);
  }
}

TEST_F(StaleRecordDialogs, StoreIsRefusedWithAMessageWhenTheShownRecordIsGone) {
  for (const Window& c : windows()) {
    SCOPED_TRACE(c.what);
    QPointer<QWidget> w = openEditedAfresh(c);
    ASSERT_TRUE(w);
    // This time the shown record itself goes, and the one at index 0 stays as the likely wrong
    // target.
    c.deleteElsewhere(QString::fromUtf8(c.names[1]));
    const Lists before;
    ui.calls.clear();
    press(w);
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_TRUE(ui.Messages()[0].contains(QStringLiteral("已被删除")));
    // The edit went nowhere: the other record does not hold it (the dialog
    // shows that one now, as loading leaves it).
    EXPECT_NE(c.storedValue(QString::fromUtf8(c.names[0])), QString::fromUtf8(c.typed));
    ExpectNoRecordAddedOrLost(before);
    // A refusal leaves the window open, unlike a successful store.
    EXPECT_TRUE(w && w->isVisible());
  }

  // The period plan keeps rows by position: a period removed elsewhere
  // refuses the whole plan.
  ShowPeriodPlan(nullptr);
  QWidget* plan = nullptr;
  // The school here is the one left by the last round above; the plan needs periods, not the
  // deleted teacher.
  for (QWidget* t : QApplication::topLevelWidgets())
    if (qobject_cast<SetShiJian*>(t)) plan = t;
  ASSERT_TRUE(plan);
  // Done after the plan was opened, so its rows no longer match the list of periods in number.
  RemoveLastPeriod();
  const Lists before;
  ui.calls.clear();
  press(plan);
  ASSERT_EQ(ui.Messages().size(), 1);
  EXPECT_TRUE(ui.Messages()[0].contains(QStringLiteral("重新打开")));
  // Whole lists are compared, not just sizes: a plan stored in part would change a period and
  // leave the count alone.
  EXPECT_TRUE(before == Lists{});
}

TEST_F(StaleRecordDialogs, EveryStoreIsRefusedWhileASchedulingRunWorks) {
  for (const Window& c : windows()) {
    SCOPED_TRACE(c.what);
    QPointer<QWidget> w = openEditedAfresh(c);
    ASSERT_TRUE(w);
    const Lists before;
    ui.calls.clear();
    {
      // The run counts as working for as long as this guard lives. The inner block ends it right
      // after the press, so the checks and the next round's setup are outside the run.
      SchedulingRunGuard run;
      press(w);
    }
    // Comparing the whole list demands one message and no other, shown as a plain Ok box with the
    // common text for a running schedule.
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("Ok|") + RunInProgressText()});
    // Unlike a store after a deletion, nothing at all may change here, so full equality is the
    // right check.
    EXPECT_TRUE(before == Lists{});
    EXPECT_TRUE(w && w->isVisible());
  }
}

// The windows that follow their record by its identity, each with how a new
// record of the deleted one's name is added elsewhere.
struct Followed {
  // Must equal the label of an entry in windows(); the tests use the result of windowOf() without
  // testing it for null.
  const char* what;
  // Must enter a record under names[1] of the matching entry, or the tests would no longer offer
  // the window a namesake to mistake for its own.
  std::function<void()> addAgain;
};

// The class entry can add to 二年级 straight away because deleting the class leaves its grade
// standing. The two group entries re-add the same group, as both windows show that kind of record.
const Followed kFollowed[] = {
    {"grade dialog", [] { AddGrade(QStringLiteral("二年级")); }},
    {"class dialog", [] { AddClass(QStringLiteral("二年级"), QStringLiteral("1班")); }},
    {"room dialog", [] { AddRoom(QStringLiteral("102"), QString()); }},
    {"subjects and groups dialog", [] { AddGroup(QStringLiteral("数学"), QString(), 0, -1); }},
    {"group properties", [] { AddGroup(QStringLiteral("数学"), QString(), 0, -1); }},
    {"teacher properties", [] { AddTeacher(QStringLiteral("李四"), QString()); }},
};

const Window* windowOf(const std::vector<Window>& all, const char* what) {
  // The labels are compared as strings; comparing the two char pointers would compare addresses,
  // which need not agree for equal literals.
  for (const Window& w : all)
    if (QString::fromUtf8(w.what) == QString::fromUtf8(what)) return &w;
  return nullptr;
}

TEST_F(StaleRecordDialogs, ARecordAddedAfterTheShownOneWasDeletedIsNotTakenForIt) {
  for (const Followed& f : kFollowed) {
    SCOPED_TRACE(f.what);
    // Held in a variable because the reference taken from windowOf() points into it.
    const std::vector<Window> all = windows();
    const Window& c = *windowOf(all, f.what);
    QPointer<QWidget> w = openEditedAfresh(c);
    ASSERT_TRUE(w);
    c.deleteElsewhere(QString::fromUtf8(c.names[1]));
    // From here a record of the old name exists again, so a window that looked its record up by
    // name would find one and store "lsx" or the like into a stranger.
    f.addAgain();
    ui.calls.clear();
    press(w);
    expectToldGoneAndNotStored(c);
  }
}

TEST_F(StaleRecordDialogs, AnOpenWindowSaysAtOnceThatItsRecordIsGone) {
  for (const Followed& f : kFollowed) {
    SCOPED_TRACE(f.what);
    const std::vector<Window> all = windows();
    const Window& c = *windowOf(all, f.what);
    QPointer<QWidget> w = openEditedAfresh(c);
    ASSERT_TRUE(w);
    ui.calls.clear();
    c.deleteElsewhere(QString::fromUtf8(c.names[0]));
    // Windows react to a deletion through posted events. With no event loop running, the test has
    // to deliver them itself before it can see the reaction.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(ui.Messages().isEmpty());  // an earlier one went: followed
    // Deletion and re-adding both happen before events are delivered, so the window first looks
    // when a namesake already exists. It must still report its record as gone, this time without
    // any press.
    c.deleteElsewhere(QString::fromUtf8(c.names[1]));
    f.addAgain();
    QCoreApplication::sendPostedEvents();
    expectToldGoneAndNotStored(c);
    // Needed because the ASSERT inside the helper ends the helper only.
    if (HasFatalFailure()) return;
    // Told once: later notices find the record shown now.
    NoticeRenumbered();
    QCoreApplication::sendPostedEvents();
    // The calls were not cleared since the first message, so a count of 1 means the further notice
    // added none.
    EXPECT_EQ(ui.Messages().size(), 1);
  }
}

// 教师属性 on 李四 while a new school is made and two teachers entered.
TEST_F(StaleRecordDialogs, ANewSchoolGivesTheTeacherDialogsIdentityToNoOne) {
  // Known identities are set before the window opens, so that it remembers 2 for 李四.
  M.Teachers[0].ID = 1;
  M.Teachers[1].ID = 2;
  const std::vector<Window> all = windows();
  const Window& c = *windowOf(all, "teacher properties");
  QPointer<QWidget> w = c.openOnSecond();
  ASSERT_TRUE(w);
  c.edit(w);
  // Replaces the school under the open window. If identities were handed out from 1 again, the
  // second teacher entered, 王五, would get 2 and be taken for 李四.
  test::ResetSchool(5, 4, 1);
  AddTeacher(QStringLiteral("张三"), QString());
  AddTeacher(QStringLiteral("王五"), QString());
  ui.calls.clear();
  press(w);
  ASSERT_EQ(ui.Messages().size(), 1);
  // Checks the teacher who stands where 李四 stood, the one a reused identity or an old index would
  // have hit.
  EXPECT_NE(M.Teachers[FindTeacher(QStringLiteral("王五"))].拼音码, QStringLiteral("lsx"));
}

// 删除班 deletes the row's class, whatever its grade is called by then.
TEST_F(StaleRecordDialogs, GradeDialogDeletesTheClassOfTheRowAfterARenameSwap) {
  ShowSetLj(nullptr, qint16(0));
  SetLj* d = OpenSetLj();
  ASSERT_TRUE(d);
  // Row 0 is 一年级1班 at this point; the renames below change its key but not which class the row
  // means.
  d->ListView1->selectRow(0);
  // The first rename must free the name 一年级 before the second can take it. Afterwards the key
  // 一年级1班 belongs to the class that was 二年级1班, so deleting by the remembered key would remove the
  // wrong class.
  RenameGrade(QStringLiteral("一年级"), QStringLiteral("三年级"));
  RenameGrade(QStringLiteral("二年级"), QStringLiteral("一年级"));
  // Queued before the click, because the confirmation is asked and answered inside it.
  ui.answers.push_back(MsgAnswer::Yes);
  QTest::mouseClick(test::ButtonWithText(d, QStringLiteral("删除班")), Qt::LeftButton);
  // The class picked now goes by 三年级1班 and must be gone, while the present holder of its old key
  // stays.
  EXPECT_LT(FindClass(QStringLiteral("三年级1班")), 0);
  EXPECT_GE(FindClass(QStringLiteral("一年级1班")), 0);
}

// 新建班 adds to the grade picked, whatever it is called by then.
TEST_F(StaleRecordDialogs, NewClassDialogAddsToThePickedGradeAfterARenameSwap) {
  ShowNewBan(nullptr, QStringLiteral("一年级"));
  NewBan* d = OpenNewBan();
  ASSERT_TRUE(d);
  // The same swap as above: a class added by the remembered name 一年级 would land in the other
  // grade.
  RenameGrade(QStringLiteral("一年级"), QStringLiteral("三年级"));
  RenameGrade(QStringLiteral("二年级"), QStringLiteral("一年级"));
  // The picker must already show the new name, with no posted events delivered in between.
  EXPECT_EQ(d->Combo1->currentText(), QStringLiteral("三年级"));
  d->Text1->setText(QStringLiteral("2班"));
  QTest::mouseClick(d->Command1, Qt::LeftButton);
  EXPECT_GE(FindClass(QStringLiteral("三年级2班")), 0);
  EXPECT_LT(FindClass(QStringLiteral("一年级2班")), 0);
}

// The order page of 系统设置 moves the entry picked, not the one now at
// its node's old place.
TEST(OrderPage, MovesThePickedEntryAfterTheListsChanged) {
  test::FakeFrontend ui;
  // This test stands outside the fixture, so it installs and removes the fake frontend itself.
  SetFrontend(&ui);
  test::ResetSchool(5, 4, 1);
  for (const char* n : {"1班", "2班", "3班"})
    test::AddTinyClass(QStringLiteral("初一级"), QString::fromUtf8(n));
  for (const char* n : {"张三", "李四", "王五"}) test::AddTinyTeacher(QString::fromUtf8(n));
  auto* d = new SystemSet(nullptr);
  d->show();
  // Selects by visible text, walking the whole tree. If nothing matches, the previous selection
  // stays, so a missing entry shows up only in the order checked later.
  auto pick = [d](const QString& text) {
    for (QTreeWidgetItemIterator i(d->TreeView1); *i; ++i)
      if ((*i)->text(0) == text) d->TreeView1->setCurrentItem(*i);
  };
  d->FillOrderTree();
  pick(QStringLiteral("2班"));
  // 2班 moves from index 1 to 0 while its tree node keeps the old place. A move by place would take
  // index 1, now 3班, and give 3班, 2班; moving 2班 itself up from the top changes nothing.
  DeleteClass(FindClass(QStringLiteral("初一级1班")));
  QTest::mouseClick(test::ButtonWithText(d, QStringLiteral("↑")), Qt::LeftButton);
  EXPECT_EQ(M.Classes[0].Key(), QStringLiteral("初一级2班"));
  EXPECT_EQ(M.Classes[1].Key(), QStringLiteral("初一级3班"));

  // Switches the page from classes to teachers, and the same check is repeated on that list.
  d->OrderKind[1]->click();
  pick(QStringLiteral("李四"));
  DeleteTeacher(QStringLiteral("张三"));
  QTest::mouseClick(test::ButtonWithText(d, QStringLiteral("↑")), Qt::LeftButton);
  EXPECT_EQ(M.Teachers[0].姓名, QStringLiteral("李四"));
  EXPECT_EQ(M.Teachers[1].姓名, QStringLiteral("王五"));
  // The earlier presses had nothing to move. This one must really swap: 李四, 王五 becomes 王五, 李四,
  // which shows that ↑ works after the deletion.
  pick(QStringLiteral("王五"));
  QTest::mouseClick(test::ButtonWithText(d, QStringLiteral("↑")), Qt::LeftButton);
  EXPECT_EQ(M.Teachers[0].姓名, QStringLiteral("王五"));
  // The window has no parent to own it, and it goes before the frontend is removed, so it does not
  // outlive the fake it may report to.
  delete d;
  SetFrontend(nullptr);
}

// The class dialog's ↑/↓ of courses tells the windows that hold courses by
// their place.
TEST_F(StaleRecordDialogs, MovingACourseInTheClassDialogIsNoticed) {
  // Gives class 0 a second course, so that 语文 at place 0 has somewhere to move to.
  test::AddTinySubject(0, QStringLiteral("数学"), QStringLiteral("李四"), 2);
  ShowSetBan(nullptr, qint16(0));
  SetBan* d = OpenSetBan();
  ASSERT_TRUE(d);
  // Deriving from RenumberFollower is enough to be told; no call here registers it. It is created
  // after the dialog is open, so notices from opening are not counted.
  struct Counter : RenumberFollower {
    int told = 0;
    void RecordsRenumbered() override { ++told; }
  } counter;
  d->ListView1->selectRow(0);
  // Moves the selected 语文 down one place, from 0 to 1.
  d->MoveCourse(1);
  EXPECT_EQ(M.Classes[0].科目[1].名称, QStringLiteral("语文"));
  // The number of notices is left open, and no posted events are delivered first, so at least one
  // must have arrived during the move itself.
  EXPECT_GE(counter.told, 1);
}

// A room or group renamed elsewhere is still the one its dialog shows, and
// keeps the new name.
TEST_F(StaleRecordDialogs, RoomAndGroupDialogsFollowARenameElsewhere) {
  struct Case {
    const char* what;
    const char* newName;
    // Both names follow the form of the rename functions: the new one is passed by reference, and
    // a negative result means the rename did not happen.
    std::function<qint16(const QString&, QString&)> rename;
  };
  const Case cases[] = {
      {"room dialog", "202", [](const QString& o, QString& n) { return RenameRoom(o, n); }},
      {"subjects and groups dialog", "算术",
       [](const QString& o, QString& n) {
         // RenameGroup() wants a variable it can refer to for the old name too, so the constant is
         // copied.
         QString old = o;
         return RenameGroup(old, n);
       }},
      {"group properties", "算术",
       [](const QString& o, QString& n) {
         QString old = o;
         return RenameGroup(old, n);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const std::vector<Window> all = windows();
    const Window& c = *windowOf(all, k.what);
    QPointer<QWidget> w = openEditedAfresh(c);
    ASSERT_TRUE(w);
    // A variable, not a temporary, since the rename takes it by reference; the lookup after the
    // press uses the name as the rename left it.
    QString newName = QString::fromUtf8(k.newName);
    ASSERT_GE(k.rename(QString::fromUtf8(c.names[1]), newName), 0);
    ui.calls.clear();
    press(w);
    EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join(u'\n').toStdString();
    EXPECT_TRUE(c.storedValue(newName).startsWith(QString::fromUtf8(c.typed)));
    // The window was opened under the old name, and a store that wrote that name back would revive
    // it. Both lookups run in each round; the one for the other kind of record holds trivially.
    EXPECT_LT(FindGroup(QString::fromUtf8(c.names[1])), 0);
    EXPECT_LT(FindRoom(QString::fromUtf8(c.names[1])), 0);
  }
}

// 教师属性 on 张三 (一年级1班 语文) while the class changes elsewhere: the
// course row follows its class, and a class made in a deleted one's place
// is not taken for it.
TEST_F(StaleRecordDialogs, TeacherDialogsCourseRowsFollowTheirClass) {
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* classNow;  // the key the row shows and 张三 keeps; "" when gone
  };
  // In the second case the grade is named 初一 and the key reads 初一级1班. In the third, a new class
  // takes the old key and has 语文 too, but with no teacher, so 张三 must not appear there.
  const Case cases[] = {
      {"class renamed", [] { RenameClass(0, QStringLiteral("甲班")); }, "一年级甲班"},
      {"grade renamed", [] { RenameGrade(QStringLiteral("一年级"), QStringLiteral("初一")); },
       "初一级1班"},
      {"class deleted and made again",
       [] {
         DeleteClass(0);
         test::AddTinySubject(AddClass(QStringLiteral("一年级"), QStringLiteral("1班")),
                              QStringLiteral("语文"), QString(), 4);
       },
       ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The window is opened on index 0 here, so the round is reset by hand instead of through
    // openEditedAfresh().
    TearDown();
    SetUp();
    ShowSetTea(nullptr, nullptr, qint16(0));
    SetTea* d = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* t = qobject_cast<SetTea*>(w)) d = t;
    ASSERT_TRUE(d);
    // The starting point: 张三 teaches one course, 语文 in 一年级1班.
    ASSERT_EQ(d->ListView1->topLevelItemCount(), 1);
    k.change();
    // Delivers the posted notices on which the open window refreshes its course rows.
    QCoreApplication::sendPostedEvents();
    const QString now = QString::fromUtf8(k.classNow);
    if (now.isEmpty()) {
      EXPECT_EQ(d->ListView1->topLevelItemCount(), 0);
    } else {
      ASSERT_EQ(d->ListView1->topLevelItemCount(), 1);
      EXPECT_EQ(d->ListView1->topLevelItem(0)->text(1), now);
    }
    ui.calls.clear();
    // With no course left the window asks a question before storing; answering No lets the store
    // go on, so the check below tests a store that really ran.
    if (now.isEmpty()) ui.answers.push_back(MsgAnswer::No);  // no course left: store anyway
    press(d);
    // Looked up again after the change, since deleting and adding a class may have moved it.
    const qint16 ban = FindClass(now.isEmpty() ? QStringLiteral("一年级1班") : now);
    ASSERT_GE(ban, 0);
    // A kept row must leave 张三 as the teacher, while the class made again must still have none: a
    // store by class key would have written 张三 into it.
    EXPECT_EQ(M.Classes[ban].科目[FindClassSubject(ban, QStringLiteral("语文"))].教师,
              now.isEmpty() ? QString() : QStringLiteral("张三"));
  }
}

// A field another window changes while a modeless window is open on its
// record: 确定 with the field untouched keeps that change; 确定 after the
// user changed the same field too keeps it as well, and says which field
// was not stored.
struct ChangedElsewhere {
  const char* what;
  std::function<QWidget*()> open;          // opened, and another field edited
  std::function<void()> change;            // what the other window does
  // Asked twice, before the press to prove that the change took hold and after it to prove that
  // the store left it alone.
  std::function<bool()> kept;              // that change still stands
  // Runs before the change elsewhere, so the user's edit is based on the old value and the two
  // really clash.
  std::function<void(QWidget*)> editSame;  // nullptr: the field cannot clash
  const char* caption;                     // the field the refusal names
};

// Hidden windows are skipped, so one that was closed but not yet destroyed is not mistaken for the
// open one.
template <class W>
W* topLevel() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<W*>(w); d && d->isVisible()) return d;
  return nullptr;
}

QString slotEntry(const QString& text, int slot) {
  // Slots count from 0 up to days times periods. For "||1" the entries at 0 and 1 are empty and
  // the one at 2 is "1"; a slot outside the list gives an empty string.
  return ops::SlotEntries(text, M.上课天数 * M.日课时).value(slot);
}

// Gives the teacher's index, to be compared with 0 for 张三, 1 for 李四 and 2 for a 王五 added later;
// negative when the class lacks the course.
qint16 teacherOf(qint16 ban, const char* course) {
  const qint16 km = FindClassSubject(ban, QString::fromUtf8(course));
  return km < 0 ? qint16(-1) : FindTeacher(M.Classes[ban].科目[km].教师);
}

// 教师属性 on `tea`, its 拼音码 edited unless `pinyin` is empty.
QWidget* openTeacher(qint16 tea, const QString& pinyin = QStringLiteral("zsx")) {
  ShowSetTea(nullptr, nullptr, tea);
  SetTea* d = topLevel<SetTea>();
  // The edit to an unrelated field gives the store something to write. The 拼音码 case passes an
  // empty string, because there the field must stay untouched at first.
  if (d && !pinyin.isEmpty()) d->Text4->setText(pinyin);
  return d;
}

QWidget* openGroup(const QString& ts, const QString& codes) {
  // The group and its requirements are complete before the window opens, since the test is about
  // what the window loaded then against what changed afterwards.
  const qint16 gp = AddGroup(QStringLiteral("理科组"), QString(), 0, 0);
  // Makes 张三 a member, so that a later check can tell whether storing the window's members drops
  // or keeps those who joined elsewhere.
  M.Teachers[0].所属组 = QStringLiteral("理科组");
  M.Groups[gp].特殊情况 = ts;
  TextToSlotCodes(-1, gp, codes);
  ShowKmForm(nullptr, qint16(-1), gp);
  return OpenKmForm();
}

// Looks the group up at each call instead of keeping a reference across changes to the list. The
// group must exist, as the index is used untested.
const GroupRecord& science() { return M.Groups[FindGroup(QStringLiteral("理科组"))]; }

// The conditions read the school directly by index, so they rely on the order SetUp() enters.
// Entries without a same-field edit run once, the others twice.
std::vector<ChangedElsewhere> changedElsewhere() {
  std::vector<ChangedElsewhere> out;
  out.push_back({"teacher properties: 数学 given to 张三",
                 [] {
                   // Places a lesson of 数学 in class 1 at slot 3 before the window opens. Both the
                   // new teacher of the course and this lesson must survive a store from a window
                   // that loaded 张三 without the course.
                   test::PutLesson(1, 3, QStringLiteral("数学"));
                   return openTeacher(0);
                 },
                 [] {
                   ChangeSubjectTeacher(1, QStringLiteral("李四"), QStringLiteral("数学"),
                                        QStringLiteral("张三"));
                 },
                 [] {
                   return teacherOf(1, "数学") == 0 &&
                          M.Classes[1].课表[3].课程 == QStringLiteral("数学");
                 },
                 nullptr, ""});
  // Both edits aim at slot 2: "||1" comes from elsewhere and "||李四" is typed here, so the two
  // texts clash in the same entry.
  out.push_back(
      {"teacher properties: slot 2 forbidden", [] { return openTeacher(0); },
       [] { SetTeacherSlotConstraints(QStringLiteral("张三"), QStringLiteral("||1")); },
       [] { return slotEntry(M.Teachers[0].特殊情况, 2) == QStringLiteral("1"); },
       [](QWidget* w) { static_cast<SetTea*>(w)->Text3->setText(QStringLiteral("||李四")); },
       "特殊情况"});
  out.push_back({"teacher properties: 语文 handed to 李四", [] { return openTeacher(0); },
                 [] {
                   // The open window still has 语文 among the courses it loaded, and storing that
                   // list as it stood would take the course back from 李四.
                   ChangeSubjectTeacher(0, QStringLiteral("张三"), QStringLiteral("语文"),
                                        QStringLiteral("李四"));
                 },
                 [] { return teacherOf(0, "语文") == 1; }, nullptr, ""});
  out.push_back({"teacher properties: 数学 taken by 王五",
                 [] {
                   // Added after SetUp(), so 王五 has index 2, the value the condition compares
                   // with.
                   test::AddTinyTeacher(QStringLiteral("王五"));
                   return openTeacher(0);
                 },
                 [] {
                   ChangeSubjectTeacher(1, QStringLiteral("李四"), QStringLiteral("数学"),
                                        QStringLiteral("王五"));
                 },
                 [] { return teacherOf(1, "数学") == 2; },
                 [](QWidget* w) {
                   // Stands in for the course picker and returns the list with each entry ticked,
                   // so 张三 claims 数学 too. TearDown() puts the default picker back.
                   pickers::SelectKM4 = [](QWidget*, qint16, const QString& s) {
                     QList<AssignmentEntry> all = StrtoSZ(s);
                     for (AssignmentEntry& a : all) a.Ticked = -1;
                     return SZtoStr(all);
                   };
                   static_cast<SetTea*>(w)->Courses_Click();
                 },
                 "二年级1班数学"});
  out.push_back({"teacher properties: 拼音码", [] { return openTeacher(0, QString()); },
                 [] { M.Teachers[0].拼音码 = QStringLiteral("zz"); },
                 [] { return M.Teachers[0].拼音码 == QStringLiteral("zz"); },
                 [](QWidget* w) { static_cast<SetTea*>(w)->Text4->setText(QStringLiteral("z3")); },
                 "拼音码"});
  out.push_back({"group properties: 李四 joins 理科组",
                 [] { return openGroup(QString(), QString()); },
                 [] { M.Teachers[1].所属组 = QStringLiteral("理科组"); },
                 [] {
                   // Both must be members: writing back the members loaded at opening would drop
                   // 李四.
                   return M.Teachers[1].所属组 == QStringLiteral("理科组") &&
                          M.Teachers[0].所属组 == QStringLiteral("理科组");
                 },
                 nullptr, ""});
  out.push_back(
      {"group properties: special requirements cleared",
       [] { return openGroup(QStringLiteral("1|1"), QStringLiteral("9|")); },
       [] {
         // as 清除所有特殊要求 does to a group
         for (GroupRecord& g : M.Groups) {
           // Clears both places where requirements are held, the text and the codes in the
           // template, so the store must leave both alone.
           g.特殊情况.clear();
           g.Template.特殊.fill(0);
         }
       },
       [] {
         // Unreadable text makes the condition false as well; code 9, set at opening, must not
         // have returned.
         QList<qint16> codes;
         return science().特殊情况.isEmpty() &&
                CodesOfText(SlotCodesToText(-1, FindGroup(QStringLiteral("理科组"))), codes) &&
                !codes.contains(9);
       },
       [](QWidget* w) { static_cast<KmForm*>(w)->TSset2->setTSstr(QStringLiteral("8|1")); },
       "教师特殊要求"});
  out.push_back({"group properties: day pattern elsewhere, room here",
                 [] {
                   // The room chosen here and the day pattern changed elsewhere belong to the same
                   // group, so a store that wrote back everything it had loaded would lose the
                   // "x". It has to write the changed field alone.
                   QWidget* w = openGroup(QString(), QString());
                   static_cast<KmForm*>(w)->Combo2->setCurrentText(QStringLiteral("101"));
                   return w;
                 },
                 [] {
                   M.Groups[FindGroup(QStringLiteral("理科组"))].Template.DayPattern =
                       QStringLiteral("x");
                 },
                 [] { return science().Template.DayPattern == QStringLiteral("x"); }, nullptr, ""});
  out.push_back(
      {"room dialog",
       [] {
         // Opened with nothing edited, so the first round checks that an untouched 确定 does not put
         // the old number back over the 2.
         ShowSetClassRom(nullptr, qint16(1));
         return static_cast<QWidget*>(OpenSetClassRom());
       },
       [] { M.Rooms[1].班数 = 2; }, [] { return M.Rooms[1].班数 == 2; },
       [](QWidget* w) { static_cast<SetClassRom*>(w)->Text2->setText(QStringLiteral("3")); },
       "能同时上课的班数"});
  out.push_back({"grade dialog",
                 [] {
                   ShowSetLj(nullptr, qint16(1));
                   return static_cast<QWidget*>(OpenSetLj());
                 },
                 [] { M.Grades[1].简称 = QStringLiteral("二"); },
                 [] { return M.Grades[1].简称 == QStringLiteral("二"); },
                 [](QWidget* w) { static_cast<SetLj*>(w)->Text2->setText(QStringLiteral("初二")); },
                 "简称"});
  out.push_back(
      {"subjects and groups dialog",
       [] {
         ShowSetGroup(nullptr, qint16(1), false);
         return static_cast<QWidget*>(OpenSetGroup());
       },
       [] { M.Groups[1].拼音码 = QStringLiteral("shu"); },
       [] { return M.Groups[1].拼音码 == QStringLiteral("shu"); },
       [](QWidget* w) { static_cast<SetGroup*>(w)->Text4->setText(QStringLiteral("sx2")); },
       "拼音码"});
  out.push_back(
      {"class dialog",
       [] {
         ShowSetBan(nullptr, qint16(1));
         return static_cast<QWidget*>(OpenSetBan());
       },
       [] { M.Classes[1].班主任 = QStringLiteral("张三"); },
       [] { return M.Classes[1].班主任 == QStringLiteral("张三"); },
       [](QWidget* w) { static_cast<SetBan*>(w)->TxtBZR->setText(QStringLiteral("李四")); },
       "班主任"});
  out.push_back({"class dialog: short name",
                 [] {
                   // Covers a second field of the class window, which must be named by its own
                   // caption when it clashes.
                   ShowSetBan(nullptr, qint16(1));
                   return static_cast<QWidget*>(OpenSetBan());
                 },
                 [] { SetClassShortName(1, QStringLiteral("二1")); },
                 [] { return M.Classes[1].班名简 == QStringLiteral("二1"); },
                 [](QWidget* w) { static_cast<SetBan*>(w)->Text2->setText(QStringLiteral("2-1")); },
                 "班简称"});
  out.push_back(
      {"system settings",
       [] {
         // The school's name is a single value and not a record in a list, yet it must follow the
         // same rule.
         ShowSchoolSettings(nullptr, 0);
         return static_cast<QWidget*>(topLevel<SystemSet>());
       },
       [] { M.学校名 = QStringLiteral("二中"); }, [] { return M.学校名 == QStringLiteral("二中"); },
       [](QWidget* w) { static_cast<SystemSet*>(w)->SchoolName->setText(QStringLiteral("一中")); },
       "学校名"});
  return out;
}

TEST_F(StaleRecordDialogs, AFieldChangedElsewhereIsNotWrittenBack) {
  for (const ChangedElsewhere& c : changedElsewhere()) {
    for (const bool same : {false, true}) {
      // Without a same-field edit there is no clash to provoke, so the second round is left out.
      if (same && !c.editSame) continue;
      SCOPED_TRACE(std::string(c.what) + (same ? ", edited here too" : ""));
      TearDown();
      SetUp();
      QPointer<QWidget> w = c.open();
      ASSERT_TRUE(w);
      if (same) c.editSame(w);
      c.change();
      // Without this, a change that failed to take hold could let the later check pass or fail for
      // the wrong reason.
      EXPECT_TRUE(c.kept());
      ui.calls.clear();
      // Queued in case the store asks something, such as about a teacher left without courses. Not
      // each case asks, so the answer may remain unused.
      ui.answers.push_back(MsgAnswer::No);  // a question on the way: store anyway
      press(w);
      // Holds in both rounds: the change made elsewhere wins over an untouched field and over a
      // clashing edit alike.
      EXPECT_TRUE(c.kept());
      if (same) {
        EXPECT_EQ(ui.Messages().size(), 1) << ui.Messages().join(u'\n').toStdString();
        // value(0) gives an empty string when there is no message, so a missing refusal is
        // reported as a failure instead of reading past the end.
        EXPECT_TRUE(ui.Messages().value(0).contains(QString::fromUtf8(c.caption)))
            << ui.Messages().value(0).toStdString();
      } else {
        EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join(u'\n').toStdString();
      }
      // An answer that was not used would otherwise be given to a question in the next round.
      ui.answers.clear();
    }
  }
}

}  // namespace
}  // namespace zu
