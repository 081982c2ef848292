/*
 * Tests the teacher dialogs from the text format up to the windows. Courses on offer travel as one
 * string: BuildTeacherAssignment writes it, the SelectKM4 picker changes its ticks, and SetTea
 * reads it back into its course list, which reaches M when the edit is applied. Later tests
 * delete, move or rename teachers behind an open dialog and check that an edit reaches the teacher
 * on show or is refused with a message. The picker hooks, installed windows and the static indexes
 * SetTea::Tea and NewTeacher::NewTeaid outlive a dialog, so they are put back around the tests
 * that use them.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include "DialogTestHelpers.h"
#include "dialogs/InstallTeacherDialogs.h"
#include "dialogs/NewTeacher.h"
#include "dialogs/SelectKM4.h"
#include "dialogs/SetTea.h"
#include "dialogs/SetTeaForm.h"
#include "dialogs/TeacherAssignment.h"
#include "mainwindow/Pickers.h"
#include "mainwindow/Registry.h"
#include "model/Lookups.h"
#include "model/Pinyin.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

// Two grades; 张三 teaches 语文 in 一1 and 数学 in 二1, 李四 数学 in 一1.
class TeacherDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFrontend(&ui);
    test::ResetSchool(5, 4, 1);
    // The hooks are global and tests put lambdas in them that refer to their own locals, so they
    // are cleared here and again in TearDown.
    pickers::ResetPickers();
    c1 = test::AddTinyClass(QStringLiteral("一年级"), QStringLiteral("1班"));
    c2 = test::AddTinyClass(QStringLiteral("二年级"), QStringLiteral("1班"));
    test::AddTinyTeacher(QStringLiteral("张三"));
    test::AddTinyTeacher(QStringLiteral("李四"));
    test::AddTinySubject(c1, QStringLiteral("语文"), QStringLiteral("张三"), 6);
    test::AddTinySubject(c1, QStringLiteral("数学"), QStringLiteral("李四"), 5);
    test::AddTinySubject(c2, QStringLiteral("数学"), QStringLiteral("张三"), 4);
    // SetTea opens on the teacher at this static index, so a value left by an earlier test would
    // show someone else.
    SetTea::Tea = 0;
    NewTeacher::NewTeaid = 0;
  }
  void TearDown() override {
    pickers::ResetPickers();
    SetFrontend(nullptr);
  }
  // The callback decides which courses count as ticked: those that M gives to this teacher at the
  // moment of the call.
  static QString offered(const QString& teacher) {
    return BuildTeacherAssignment(
        [&](qint16 ban, qint16 km) { return M.Classes[ban].科目[km].教师 == teacher; });
  }
  // Joins class key and course name, so that a teacher's courses can be compared as one ordered
  // list.
  static QStringList courses(const QString& teacher) {
    QStringList out;
    for (const TeacherCourseRow& r : TeacherCourses(teacher)) out.append(r.classKey + r.名称);
    return out;
  }
  test::FakeFrontend ui;
  qint16 c1 = 0, c2 = 0;
};

TEST_F(TeacherDialogs, AssignmentStringBuildsByGroupAndRoundTrips) {
  const QString s = offered(QStringLiteral("张三"));
  // The text is written with class numbers 1 and 2, then the real indexes are put in. With c1 = 0
  // and c2 = 1 the order matters: if c2 went first, its new |1|0| would be taken for c1's and
  // changed again.
  EXPECT_EQ(s, QStringLiteral("-1|1|0|一年级|true|张三,-1|1|1|一年级|false|李四,"
                              "-1|2|0|二年级|true|张三")
                   .replace(QStringLiteral("|1|0|"), QStringLiteral("|%1|0|").arg(c1))
                   .replace(QStringLiteral("|2|0|"), QStringLiteral("|%1|0|").arg(c2))
                   .replace(QStringLiteral("|1|1|"), QStringLiteral("|%1|1|").arg(c1)));
  // The empty piece between the two commas is dropped, so three pieces give two entries. The tick
  // is read in any letter case as -1 or 0 and written back as True or False.
  const QList<AssignmentEntry> e = StrtoSZ(QStringLiteral("7|0|1|g|TRUE|x,,5|2|3||fAlSe"));
  ASSERT_EQ(e.size(), 2);
  EXPECT_EQ(e[0].Ticked, -1);
  EXPECT_EQ(e[1].Ticked, 0);
  EXPECT_EQ(e[1].CurrentTeacher, QString());
  EXPECT_EQ(SZtoStr(e), QStringLiteral("7|0|1|g|True|x,5|2|3||False|"));
  EXPECT_EQ(SZtoStr(StrtoSZ(QString())), QString());
  // Number, grade and teacher come back as they went in.
  EXPECT_EQ(SZtoStr(StrtoSZ(QStringLiteral("-1|0|2|2008级|true|王,-7|3|0| x |false|"))),
            QStringLiteral("-1|0|2|2008级|True|王,-7|3|0| x |False|"));
}

TEST_F(TeacherDialogs, PickerKeepsTicksAcrossTabsAndCancelKeepsInput) {
  const QString s = offered(QStringLiteral("张三"));
  {
    SelectKM4 w(nullptr, 0, s);
    // One tab for each grade: 一年级 holds two courses, 二年级 one.
    ASSERT_EQ(w.TabStrip1->count(), 2);
    ASSERT_EQ(w.List1->count(), 2);
    EXPECT_EQ(w.List1->item(1)->text(), QStringLiteral("数学 1班 李四"));
    w.List1->item(1)->setCheckState(Qt::Checked);
    w.TabStrip1->setCurrentIndex(1);
    ASSERT_EQ(w.List1->count(), 1);
    w.List1->item(0)->setCheckState(Qt::Unchecked);
    w.TabStrip1->setCurrentIndex(0);
    // The list widget is shared by the tabs and refilled on a change, so the tick has to be kept
    // outside it to be here again.
    EXPECT_EQ(w.List1->item(1)->checkState(), Qt::Checked);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    QList<qint16> ticks;
    for (const AssignmentEntry& a : StrtoSZ(w.Sstr)) ticks.append(a.Ticked);
    // The entries keep the order of the input: 一1 语文 was ticked already, 一1 数学 was ticked here, 二1
    // 数学 was unticked on the other tab.
    EXPECT_EQ(ticks, (QList<qint16>{-1, -1, 0}));
    // The input says true in small letters and the writer says True, so this shows that the string
    // was written anew.
    EXPECT_FALSE(w.Sstr.contains(QStringLiteral("true")));
  }
  {
    SelectKM4 w(nullptr, 0, s);
    w.List1->item(0)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    // 取消 gives back the very text that came in, although a box was changed.
    EXPECT_EQ(w.Sstr, s);
  }
}

TEST_F(TeacherDialogs, HoursSummaryForOneAndTwoWeeks) {
  QList<TeacherCourseRow> rows{{QStringLiteral("语文"), QString(), {12}}};
  // The number in brackets is the room there is: 5 days × 4 periods × 1 week = 20. 12 lessons fit;
  // 12 + 9 = 21 do not, and the warning joins the text.
  EXPECT_EQ(TeacherHoursSummary(rows).text, QStringLiteral("正课[20]:12 "));
  EXPECT_FALSE(TeacherHoursSummary(rows).tooMany);
  rows.append({QStringLiteral("数学"), QString(), {9}});
  const HoursSummary over = TeacherHoursSummary(rows);
  EXPECT_EQ(over.text, QStringLiteral("正课[20]:21 \n正课太多了！ "));
  EXPECT_TRUE(over.tooMany);

  test::ResetSchool(7, 5, 2);  // 35 positions a week
  M.所有课性质 = {QStringLiteral("正课"), QStringLiteral("早自习")};
  // Two weeks have 2 × 35 = 70 positions. Four are turned over to the second type, which leaves 66
  // for 正课. One of the four, position 0, also gets a 预设课表 entry, and 早自习 is left with 3, too few
  // for its 4 lessons.
  for (int c = 0; c < 4; ++c) M.课性质[c] = 1;
  M.预设课表[0] = QString();
  EXPECT_EQ(TeacherHoursSummary({{QString(), QString(), {12, 4}}}).text,
            QStringLiteral("正课[66]:12 早自习[3]:4 \n早自习太多了！ "));
}

TEST_F(TeacherDialogs, NewTeachersFromPastedNames) {
  const qint16 before = qint16(M.Teachers.size());
  // Bar, tab and line breaks all separate names; blanks around a name go, and pieces left empty
  // are dropped.
  EXPECT_EQ(SplitTeacherNames(QStringLiteral(" 王五|赵六\r\n钱七\t孙八\n\n | ")),
            (QStringList{QStringLiteral("王五"), QStringLiteral("赵六"), QStringLiteral("钱七"),
                         QStringLiteral("孙八")}));
  int refills = 0;
  // The callback looks up the last of the pasted names itself, so a refill that came before the
  // teachers were added would fail here.
  SetTeacherPickerRefill([&] {
    ++refills;
    EXPECT_GE(FindTeacher(QStringLiteral("赵六")), 0);
  });
  NewTeacher w(nullptr);
  w.Text1->setPlainText(QStringLiteral("王五|赵六\n"));
  QTest::mouseClick(w.Command1, Qt::LeftButton);
  // The callback refers to the local counter, so it must not stay installed after the test.
  SetTeacherPickerRefill(nullptr);
  EXPECT_EQ(refills, 1) << "the main window's teacher picker is refilled";
  EXPECT_EQ(M.Teachers.size(), before + 2);
  // The last name of the paste becomes the current new teacher.
  EXPECT_EQ(NewTeacher::NewTeaid, FindTeacher(QStringLiteral("赵六")));
  EXPECT_EQ(M.Teachers[NewTeacher::NewTeaid].拼音码, QStringLiteral("zl"));

  // A blank around a name does not make a second teacher.
  EXPECT_EQ(AddTeachers(QStringLiteral(" 张三 "), -5), FindTeacher(QStringLiteral("张三")));
  EXPECT_EQ(M.Teachers.size(), before + 2);
  // With no name left after trimming, the second argument comes back unchanged.
  EXPECT_EQ(AddTeachers(QStringLiteral(" \n "), 3), 3);
}

TEST_F(TeacherDialogs, ApplyTakesHandsOverRenamesAndTrims) {
  TeacherEdits e;
  e.name = QStringLiteral(" 张老师 ");
  e.pinyin = QStringLiteral(" zls ");
  e.sex = 2;
  e.special = QStringLiteral("1||李四");
  // Keeps 二1 数学, drops 一1 语文, takes 一1 数学 from 李四.
  e.rows = {CourseRow(c2, 0), CourseRow(c1, 1)};
  // e.rows is the full list of courses the teacher shall have: a course missing from it loses its
  // teacher, and one on it is taken from whoever had it.
  ApplyTeacherEdits(0, e);
  const TeacherRecord& t = M.Teachers[0];
  EXPECT_EQ(t.姓名, QStringLiteral("张老师"));
  EXPECT_EQ(t.性别, 2);
  EXPECT_EQ(M.Classes[c1].科目[0].教师, QString());
  EXPECT_EQ(M.Classes[c1].科目[1].教师, QStringLiteral("张老师"));
  EXPECT_EQ(M.Classes[c2].科目[0].教师, QStringLiteral("张老师"));
  // An arrangement naming 李四 is written into 李四's record as well, and under the new name, not the
  // old one.
  EXPECT_TRUE(M.Teachers[1].特殊情况.contains(QStringLiteral("张老师")));

  e.name = QStringLiteral(" 张老师");  // the same name with a blank: no rename
  // Rows are read again under the new name, since the list from before the first call would no
  // longer describe a plain repeat.
  e.rows = TeacherCourses(QStringLiteral("张老师"));
  ApplyTeacherEdits(0, e);
  EXPECT_EQ(M.Teachers[0].姓名, QStringLiteral("张老师"));
  EXPECT_EQ(M.Teachers[0].拼音码, QStringLiteral("zls"));
}

TEST_F(TeacherDialogs, DialogRoundTripsThePickerAndCancels) {
  // While this is null, the hook returns its input, as the picker does on 取消. A text put here
  // later is returned in its place.
  QString back;
  QStringList given;
  pickers::SelectKM4 = [&](QWidget*, qint16 tea, const QString& s) {
    given.append(QStringLiteral("%1:").arg(tea) + s);
    return back.isNull() ? s : back;
  };
  auto* d = new SetTea(nullptr, nullptr);
  EXPECT_EQ(d->Text1->text(), QStringLiteral("张三"));
  EXPECT_EQ(d->ListView1->topLevelItemCount(), 2);
  // 张三 has 6 + 4 = 10 lessons; taking 数学 from 李四 in the list adds 5 and makes 15, before anything
  // is stored.
  EXPECT_EQ(d->Label4->text(), QStringLiteral("正课[20]:10 "));
  EXPECT_TRUE(d->Image1[0]->isVisibleTo(d));

  // 取消 in the picker: the list stays as it was.
  QTest::mouseClick(d->Command1, Qt::LeftButton);
  ASSERT_EQ(given.size(), 1);
  EXPECT_EQ(d->ListView1->topLevelItemCount(), 2);

  // 确定 with every course ticked: the list shows all three, the model waits.
  QList<AssignmentEntry> all = StrtoSZ(given[0].mid(2));  // without "0:"
  for (AssignmentEntry& a : all) a.Ticked = -1;
  back = SZtoStr(all);
  QTest::mouseClick(d->Command1, Qt::LeftButton);
  EXPECT_EQ(d->ListView1->topLevelItemCount(), 3);
  EXPECT_EQ(d->Label4->text(), QStringLiteral("正课[20]:15 "));
  EXPECT_EQ(M.Classes[c1].科目[1].教师, QStringLiteral("李四"));
  QTest::mouseClick(d->Command3, Qt::LeftButton);  // 取消
  EXPECT_EQ(M.Classes[c1].科目[1].教师, QStringLiteral("李四"));

  // back still holds the text with every course ticked, so one click on the picker button gives
  // this dialog all three, and 确定 now writes them to M.
  auto* e = new SetTea(nullptr, nullptr);
  QTest::mouseClick(e->Command1, Qt::LeftButton);
  QTest::mouseClick(e->Command2, Qt::LeftButton);  // 确定
  EXPECT_EQ(courses(QStringLiteral("张三")),
            (QStringList{QStringLiteral("一年级1班语文"), QStringLiteral("一年级1班数学"),
                         QStringLiteral("二年级1班数学")}));
  EXPECT_TRUE(ui.Messages().isEmpty());
}

TEST_F(TeacherDialogs, CourseOfNoGroupIsShownBeforeItIsTaken) {
  // A course is offered through its group, so this one is absent from the picker's text. Taking
  // that text back drops it from the list, and the message names it first.
  M.Classes[c2].科目[0].名称 = QStringLiteral("写字");  // no group of that name
  pickers::SelectKM4 = [](QWidget*, qint16, const QString& s) { return s; };
  auto* d = new SetTea(nullptr, nullptr);
  ASSERT_EQ(d->ListView1->topLevelItemCount(), 2);
  QTest::mouseClick(d->Command1, Qt::LeftButton);
  ASSERT_EQ(ui.Messages().size(), 1);
  EXPECT_TRUE(ui.Messages()[0].contains(QStringLiteral("二年级1班 写字")));
  EXPECT_EQ(d->ListView1->topLevelItemCount(), 1);
  EXPECT_EQ(M.Classes[c2].科目[0].教师, QStringLiteral("张三"));  // nothing applied yet
  d->close();
}

TEST_F(TeacherDialogs, DialogStepsDeletesAndKeepsOwnNameOutOfArrangement) {
  // The picker's answer begins with the shown teacher's own name; the field keeps just the rest,
  // |1|李四.
  pickers::SelectTsTea = [](QWidget*, const QString&) { return QStringLiteral("张三|1|李四"); };
  auto* d = new SetTea(nullptr, nullptr);
  d->ChooseSpecial();
  EXPECT_EQ(d->Text3->text(), QStringLiteral("|1|李四"));
  QTest::mouseClick(d->Command7, Qt::LeftButton);  // ↑ on the first: nothing
  EXPECT_EQ(M.Teachers[0].特殊情况, QString());
  QTest::mouseClick(d->Command8, Qt::LeftButton);  // ↓ applies first
  // Stepping down moves the static index as well as the form, and the arrangement typed for 张三 has
  // been stored on the way.
  EXPECT_EQ(SetTea::Tea, 1);
  EXPECT_EQ(d->Text1->text(), QStringLiteral("李四"));
  EXPECT_TRUE(M.Teachers[0].特殊情况.startsWith(QStringLiteral("|1|李四")));
  QTest::mouseClick(d->Command5, Qt::LeftButton);  // delete the last: the one before shows
  EXPECT_EQ(SetTea::Tea, 0);
  EXPECT_EQ(d->Text1->text(), QStringLiteral("张三"));
  // This removes the last teacher. The form goes blank, and 确定 and 取消 are disabled while Command4
  // stays usable.
  QTest::mouseClick(d->Command5, Qt::LeftButton);
  EXPECT_EQ(d->Text1->text(), QString());
  EXPECT_TRUE(d->Command4->isEnabled());
  EXPECT_FALSE(d->Command3->isEnabled());
  EXPECT_FALSE(d->Command2->isEnabled());
  d->close();
}

TEST_F(TeacherDialogs, NoOfferedCourseSendsTheUserToTheClassDialog) {
  // With all groups renamed, no course finds its group, so the picker would have nothing to offer.
  for (GroupRecord& g : M.Groups) g.名称 += QStringLiteral("组");
  QList<qint16> opened;
  // Takes the place of the class window and notes the index it is opened with; -9 would show that
  // none was given.
  InstallWindow(LinkedWindow::SetBan, [&](const WindowArgs& a) {
    EXPECT_TRUE(a.modal);
    opened.append(a.index.value_or(-9));
  });
  bool asked = false;
  pickers::SelectKM4 = [&](QWidget*, qint16, const QString& s) {
    asked = true;
    return s;
  };
  auto* d = new SetTea(nullptr, nullptr);
  d->Text4->setText(QStringLiteral("abc"));
  d->show();
  QTest::mouseClick(d->Command1, Qt::LeftButton);
  EXPECT_FALSE(asked);
  EXPECT_EQ(
      ui.Messages(),
      QStringList{QStringLiteral("Ok|你至少应该为一个班设置一门学科！请在班属性里进行设置。")});
  EXPECT_EQ(M.Teachers[0].拼音码, QStringLiteral("abc"));  // applied before closing
  EXPECT_FALSE(d->isVisible());
  // The class window is opened once, for class 0, after the teacher dialog has stored its edits
  // and gone.
  EXPECT_EQ(opened, QList<qint16>{0});
  ResetInstalls();
}

// 张三, 李四, 王五 teach 语文, 数学, 英语 of one class; one 英语 lesson is
// placed. The dialog shows 李四 while another window deletes or moves
// teachers.
class StaleTeacherDialog : public TeacherDialogs {
 protected:
  void SetUp() override {
    TeacherDialogs::SetUp();
    // The school built by the parent fixture is thrown away again, so these three teachers and one
    // class are all there is.
    test::ResetSchool(5, 4, 1);
    ban = test::AddTinyClass(QStringLiteral("一年级"), QStringLiteral("1班"));
    const char* const names[] = {"张三", "李四", "王五"};
    const char* const subjects[] = {"语文", "数学", "英语"};
    for (int i = 0; i < 3; ++i) {
      test::AddTinyTeacher(QString::fromUtf8(names[i]));
      test::AddTinySubject(ban, QString::fromUtf8(subjects[i]), QString::fromUtf8(names[i]), 4);
    }
    test::PutLesson(ban, 0, QStringLiteral("英语"));
    SetTea::Tea = 1;
    d = new SetTea(nullptr, nullptr);
    d->show();
    ASSERT_EQ(d->Text1->text(), QStringLiteral("李四"));
    // A typed but unstored code serves as a marker: whoever has lsx afterwards received the edit.
    d->Text4->setText(QStringLiteral("lsx"));
  }
  void TearDown() override {
    // The pointer clears itself when the dialog is deleted, so a dialog that a button has already
    // closed and destroyed is skipped here.
    if (d) d->close();
    TeacherDialogs::TearDown();
  }
  // A minus sign means that the class has no such subject; an empty text means a subject without a
  // teacher.
  static QString teacherOf(const char* subject) {
    const qint16 k = FindClassSubject(0, QString::fromUtf8(subject));
    return k < 0 ? QStringLiteral("-") : M.Classes[0].科目[k].教师;
  }
  static QString pinyinOf(const char* name) {
    const TeacherRecord* t = At(M.Teachers, FindTeacher(QString::fromUtf8(name)));
    return t ? t->拼音码 : QStringLiteral("-");
  }
  qint16 ban = 0;
  QPointer<SetTea> d;
};

TEST_F(StaleTeacherDialog, ButtonsActOnTheShownTeacherAfterOthersChange) {
  struct Case {
    const char* what;
    bool deleteFirst;  // else 李四 moves to the front
    const char* button;
    const char* shownAfter;  // "" when the dialog closed
    const char* liSi;        // 李四's pinyin after, "-" when deleted
  };
  // 李四 is first after either change, so ↑ stores nothing.
  const Case cases[] = {
      {"确定 after a delete", true, "确定", "", "lsx"},
      {"确定 after a move", false, "确定", "", "lsx"},
      {"删除 after a delete", true, "删除", "王五", "-"},
      {"删除 after a move", false, "删除", "张三", "-"},
      {"↓ after a delete", true, "↓", "王五", "lsx"},
      {"↓ after a move", false, "↓", "张三", "lsx"},
      {"↑ after a delete", true, "↑", "李四", "ls"},
      {"↑ after a move", false, "↑", "李四", "ls"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture's own steps are called by hand, so that every case starts with a fresh school
    // and a newly opened dialog; the final TearDown closes the last one.
    TearDown();
    SetUp();
    // 李四 was opened at index 1. After the delete that index holds 王五, after the swap 张三, so a
    // button that trusted the old index would store into or delete the wrong teacher.
    if (c.deleteFirst) {
      DeleteTeacher(QStringLiteral("张三"));
    } else {
      M.Teachers.swapItemsAt(0, 1);
    }
    ui.calls.clear();
    QTest::mouseClick(test::ButtonWithText(d, QString::fromUtf8(c.button)), Qt::LeftButton);
    EXPECT_TRUE(ui.Messages().isEmpty());
    // An empty text stands for a closed dialog, which may be hidden or already deleted.
    if (*c.shownAfter) {
      ASSERT_TRUE(d && d->isVisible());
      EXPECT_EQ(d->Text1->text(), QString::fromUtf8(c.shownAfter));
    } else {
      EXPECT_TRUE(!d || !d->isVisible());
    }
    // 王五 is the bystander: the subject, the placed lesson and the code must come through untouched
    // in every case.
    EXPECT_EQ(teacherOf("英语"), QStringLiteral("王五"));
    EXPECT_EQ(M.Classes[0].课表[0].课程, QStringLiteral("英语"));
    EXPECT_EQ(M.Classes[0].课表[0].教师, QStringLiteral("王五"));
    EXPECT_NE(pinyinOf("王五"), QStringLiteral("lsx"));
    EXPECT_EQ(pinyinOf("李四"), QString::fromUtf8(c.liSi));
    // Deleting 李四 leaves 数学 in the class with an empty teacher; otherwise it still belongs to 李四.
    EXPECT_EQ(teacherOf("数学"), *c.liSi == '-' ? QString() : QStringLiteral("李四"));
    // 张三 exists only in the move cases, so the checks on that record are left out after a delete.
    if (!c.deleteFirst) {
      EXPECT_EQ(teacherOf("语文"), QStringLiteral("张三"));
      EXPECT_NE(pinyinOf("张三"), QStringLiteral("lsx"));
    }
  }
}

TEST_F(StaleTeacherDialog, StoreIsRefusedWhenTheShownTeacherIsGone) {
  for (const char* button : {"确定", "删除", "↓", "↑", "改名"}) {
    SCOPED_TRACE(button);
    TearDown();
    SetUp();
    // 李四 gone, another teacher at its place (a rename is followed).
    DeleteTeacher(QStringLiteral("李四"));
    AddTeacher(QStringLiteral("李老师"), QString());
    // The list was 张三, 王五, 李老师. The swap puts 李老师 at index 1, where 李四 stood when the dialog
    // opened.
    SwapTeachers(1, 2);
    ui.calls.clear();
    // Feeds the name prompt of 改名, so a rename that wrongly went ahead would show up in the
    // teacher list below.
    ui.inputs = {QStringLiteral("李五")};
    // Whole copies, so that a change to any compared part of a teacher or class is noticed, not
    // just the edited field.
    const QList<TeacherRecord> teachers = M.Teachers;
    const QList<ClassRecord> classes = M.Classes;
    QTest::mouseClick(test::ButtonWithText(d, QString::fromUtf8(button)), Qt::LeftButton);
    EXPECT_EQ(ui.Messages(),
              QStringList{QStringLiteral("Ok|这位教师已被删除或者改名，刚才的修改没有保存。")});
    EXPECT_EQ(M.Teachers, teachers);
    EXPECT_EQ(M.Classes, classes);
    // Open on the teacher at the old place, now shown afresh.
    ASSERT_TRUE(d && d->isVisible());
    EXPECT_EQ(d->Text1->text(), QStringLiteral("李老师"));
    ui.inputs.clear();
  }
}

TEST_F(TeacherDialogs, NamesakesEachKeepTheirOwnEdits) {
  // Unique IDs, and an older file's one ID for all: the teacher the dialog
  // opened on takes the edit either way.
  for (bool ids : {true, false}) {
    SCOPED_TRACE(ids ? "by ID" : "by place");
    SetUp();
    test::AddTinyTeacher(QStringLiteral("张三"));
    test::AddTinyTeacher(QStringLiteral("王五"));
    ASSERT_EQ(M.Teachers.size(), 4);
    for (qint16 t = 0; t < 4; ++t) {
      // In the second round the shared ID 0 cannot tell the two 张三 apart, and the place in the
      // list has to decide.
      M.Teachers[t].ID = ids ? qint16(t + 1) : qint16(0);
      M.Teachers[t].拼音码 = PinyinInitials(M.Teachers[t].姓名);
    }
    // The list is 张三, 李四, 张三, 王五, so the dialog opens on the second 张三. A search by name would
    // find the first.
    SetTea::Tea = 2;
    auto* d = new SetTea(nullptr, nullptr);
    d->show();
    d->Text4->setText(QStringLiteral("zs2"));
    QTest::mouseClick(test::ButtonWithText(d, QStringLiteral("↓")), Qt::LeftButton);
    EXPECT_EQ(M.Teachers[2].拼音码, QStringLiteral("zs2"));
    EXPECT_EQ(M.Teachers[0].拼音码, QStringLiteral("zs"));
    EXPECT_EQ(d->Text1->text(), QStringLiteral("王五"));
    EXPECT_EQ(SetTea::Tea, 3);
    EXPECT_TRUE(ui.Messages().isEmpty());
    d->close();
    delete d;
  }
}

TEST_F(TeacherDialogs, RenamesElsewhereLeaveTheShownTeacherItsEdits) {
  // 张三 → 王五, then 李四 → 张三 while the dialog shows 张三.
  M.Teachers[0].ID = 1;
  M.Teachers[1].ID = 2;
  M.Teachers[1].拼音码 = QStringLiteral("ls");
  SetTea::Tea = 0;
  auto* d = new SetTea(nullptr, nullptr);
  d->show();
  d->Text4->setText(QStringLiteral("zsx"));
  ASSERT_GE(RenameTeacher(QStringLiteral("张三"), QStringLiteral("王五")), 0);
  ASSERT_GE(RenameTeacher(QStringLiteral("李四"), QStringLiteral("张三")), 0);
  // After the two renames 张三 is the former 李四. His courses are noted now, because 确定 in the old
  // dialog must not touch them.
  const QStringList formerLi = courses(QStringLiteral("张三"));
  QTest::mouseClick(test::ButtonWithText(d, QStringLiteral("确定")), Qt::LeftButton);
  // The rename gave 王五 his own code: the one typed is refused, and said so.
  ASSERT_EQ(ui.Messages().size(), 1);
  EXPECT_TRUE(ui.Messages()[0].contains(QStringLiteral("拼音码")));
  // The dialog still follows the record it opened on, now called 王五, and neither gives it the old
  // name back nor writes to the new 张三.
  EXPECT_EQ(M.Teachers[0].姓名, QStringLiteral("王五"));
  EXPECT_EQ(M.Teachers[0].拼音码, QStringLiteral("ww"));
  EXPECT_EQ(M.Teachers[1].姓名, QStringLiteral("张三"));
  EXPECT_NE(M.Teachers[1].拼音码, QStringLiteral("zsx"));
  EXPECT_EQ(courses(QStringLiteral("张三")), formerLi);
  EXPECT_EQ(courses(QStringLiteral("王五")),
            (QStringList{QStringLiteral("一年级1班语文"), QStringLiteral("二年级1班数学")}));
  delete d;
}

TEST_F(TeacherDialogs, InstallHandsOverEveryWindowAndPicker) {
  // Only checks that the slots are filled; ResetInstalls below empties the windows again, and
  // TearDown the pickers.
  InstallTeacherDialogs();
  EXPECT_TRUE(HasWindow(LinkedWindow::SetTea));
  EXPECT_TRUE(HasWindow(LinkedWindow::NewTeacher));
  EXPECT_TRUE(HasWindow(LinkedWindow::SetKCts));
  EXPECT_TRUE(bool(InstalledSlotMaskDialog()));
  EXPECT_TRUE(bool(pickers::SelectKM4));
  EXPECT_TRUE(bool(pickers::SelectTsTea));
  ResetInstalls();
}

}  // namespace
}  // namespace zu
