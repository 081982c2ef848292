/*
 * Tests the teacher chooser and the function that tidies its |-separated names. Text2 narrows the
 * list by code, digits and the space bar pick from it, and Text1 collects the choice. On closing,
 * the cleaned result goes to both teaString and the global ChosenTeacher. Typing directly in the
 * list is a separate search, with its own buffer that is shared between forms and emptied by a
 * timer.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "dialogs/SelectTea.h"
#include "dialogs/SelectTeaForm.h"
#include "mainwindow/Registry.h"
#include "model/School.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

// Of repeated names the last one stays, in its place. In b|a|b|a the first two pieces go because
// both return later, leaving b|a.
TEST(CleanTeaString, DropsEmptiesAndEarlierRepeats) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"a|b|a", "b|a"}, {"", ""},           {"|a||", "a"},
               {"a|a|a", "a"},   {"a|b|c", "a|b|c"}, {"b|a|b|a", "b|a"}};
  for (const Case& c : cases)
    EXPECT_EQ(CleanTeaString(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

class SelectTeaDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFrontend(&ui);
    test::ResetSchool();
    for (const char* n : {"张三", "赵四", "李五"}) test::AddTinyTeacher(QString::fromUtf8(n));
    // The codes zs and zs4 overlap on purpose: typing zs lists two teachers, and the 4 tells them
    // apart.
    M.Teachers[0].拼音码 = QStringLiteral("zs");
    M.Teachers[1].拼音码 = QStringLiteral("zs4");
    M.Teachers[2].拼音码 = QStringLiteral("lw");
    M.Teachers[1].性别 = 2;
    // A value no test expects, so a check on ChosenTeacher passes only if the dialog wrote it.
    ChosenTeacher = QStringLiteral("old");
    // The type-ahead text is static and would otherwise carry over from an earlier form.
    SelectTeaForm::TypeAhead().clear();
  }
  void TearDown() override { SetFrontend(nullptr); }
  QStringList rows(const SelectTeaForm& f) const {
    QStringList out;
    for (int i = 0; i < f.ListView1->count(); ++i) out << f.ListView1->item(i)->text();
    return out;
  }
  QStringList selected(const SelectTeaForm& f) const {
    QStringList out;
    for (int i = 0; i < f.ListView1->count(); ++i)
      if (f.ListView1->item(i)->isSelected()) out << f.ListView1->item(i)->text();
    return out;
  }
  test::FakeFrontend ui;
};

TEST_F(SelectTeaDialog, OpensWithHeadTeacherRowAndSearchesCaseSensitively) {
  // The arguments after the parent are the names given, 1 for single or 0 for multiple choice, and
  // whether to offer 班主任. 无名 is no teacher, so it selects no row but stays in the line.
  SelectTeaForm f(nullptr, QStringLiteral("赵四|无名"), 1, true);
  f.show();
  EXPECT_EQ(f.Label1->text(), QStringLiteral("输入教师的拼音能快速找到。"));
  EXPECT_EQ(rows(f), (QStringList{"班主任", "张三", "赵四", "李五"}));
  EXPECT_EQ(selected(f), QStringList{"赵四"});
  EXPECT_EQ(f.Text1->text(), QStringLiteral("赵四|无名"));
  QTest::keyClicks(f.Text2, QStringLiteral("Z"));
  EXPECT_TRUE(rows(f).isEmpty());
  f.Text2->clear();
  QTest::keyClicks(f.Text2, QStringLiteral("zs"));
  EXPECT_EQ(rows(f), (QStringList{"张三", "赵四"}));
  // A search that changes the list leaves no row selected, not even 赵四, who was selected before
  // and is still listed.
  EXPECT_TRUE(selected(f).isEmpty());
  // Digits pick a listed row and are not typed; one beyond the list only deselects.
  QTest::keyClick(f.Text2, Qt::Key_2);
  // Digits count the filtered rows from 1, so 2 is 赵四 here, although he stood third in the full
  // list.
  EXPECT_EQ(selected(f), QStringList{"赵四"});
  EXPECT_EQ(f.Text2->text(), QStringLiteral("zs"));
  QTest::keyClick(f.Text2, Qt::Key_3);
  EXPECT_TRUE(selected(f).isEmpty());
  QTest::keyClick(f.Text2, Qt::Key_1);
  QTest::keyClick(f.Text2, Qt::Key_Space);
  // In single mode the space bar replaces the whole line, and the search is dropped so that the
  // teachers are listed again.
  EXPECT_EQ(f.Text1->text(), QStringLiteral("张三"));
  EXPECT_EQ(rows(f), (QStringList{"张三", "赵四", "李五"}));  // no 班主任 row now
  QTest::mouseClick(f.Command4, Qt::LeftButton);              // 重置
  EXPECT_EQ(rows(f).first(), QStringLiteral("班主任"));
  EXPECT_EQ(f.Text1->text(), QStringLiteral("赵四|无名"));
}

TEST_F(SelectTeaDialog, MultipleSpaceTwiceGivesTheNameOnce) {
  SelectTeaForm f(nullptr, QString(), 0, false);
  f.show();
  EXPECT_EQ(f.Label1->text(), QStringLiteral("按住Ctrl或者Shift键可选择多个。"));
  QTest::keyClicks(f.Text2, QStringLiteral("lw"));
  QTest::keyClick(f.Text2, Qt::Key_Space);  // nothing selected: row 1
  // This search finds 张三 because the space bar has emptied Text2; otherwise the box would hold
  // lwzs.
  QTest::keyClicks(f.Text2, QStringLiteral("zs"));
  QTest::keyClick(f.Text2, Qt::Key_Space);
  QTest::keyClicks(f.Text2, QStringLiteral("lw"));
  QTest::keyClick(f.Text2, Qt::Key_Space);
  // In multiple mode names are appended and repeats are left in the line. They are removed on
  // closing, which keeps the later 李五.
  EXPECT_EQ(f.Text1->text(), QStringLiteral("李五|张三|李五"));
  QTest::keyClick(f.Text2, Qt::Key_Return);
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.teaString, QStringLiteral("张三|李五"));
  EXPECT_EQ(ChosenTeacher, QStringLiteral("张三|李五"));
}

TEST_F(SelectTeaDialog, NewTeachersShowAtOnce) {
  QList<bool> modal;
  // Stands in for the real window and returns at once. The form has to rebuild its list after the
  // call, or 王六 would be missing.
  InstallWindow(LinkedWindow::NewTeacher, [&](const WindowArgs& a) {
    modal.append(a.modal);
    test::AddTinyTeacher(QStringLiteral("王六"));  // what its 创建 does
  });
  SelectTeaForm f(nullptr, QString(), 0, false);
  f.show();
  QTest::mouseClick(f.Command3, Qt::LeftButton);  // 新建
  EXPECT_EQ(modal, QList<bool>{true});
  EXPECT_EQ(rows(f), (QStringList{"张三", "赵四", "李五", "王六"}));
  // TearDown does not reset installs, and the lambda refers to the local variable modal, so it is
  // removed before that goes out of scope.
  ResetInstalls();
}

TEST_F(SelectTeaDialog, WaysOfClosing) {
  {
    SelectTeaForm f(nullptr, QStringLiteral("张三"), 1, false);
    f.show();
    QTest::mouseClick(f.Command2, Qt::LeftButton);  // 清空
    EXPECT_EQ(f.teaString, QString());
    EXPECT_EQ(ChosenTeacher, QString());
  }
  {
    // Neither name is a known teacher, yet both are kept: cleaning drops repeats and empties
    // without looking names up.
    SelectTeaForm f(nullptr, QStringLiteral("a|b|a"), 0, false);
    f.show();
    f.close();  // the close box: the caller's value, cleaned
    EXPECT_EQ(f.teaString, QStringLiteral("b|a"));
    EXPECT_EQ(ChosenTeacher, QStringLiteral("b|a"));
  }
  {
    SelectTeaForm f(nullptr, QString(), 1, false);
    f.show();
    QTest::keyClick(f.Text2, Qt::Key_Return);  // empty choice, nothing selected
    EXPECT_EQ(f.teaString, QString());
  }
  {
    // Single mode: a click on a teacher, with either button, chooses it.
    SelectTeaForm f(nullptr, QString(), 1, false);
    f.show();
    const QRect r = f.ListView1->visualItemRect(f.ListView1->item(2));
    QTest::mouseClick(f.ListView1->viewport(), Qt::RightButton, {}, r.center());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.teaString, QStringLiteral("李五"));
  }
}

TEST_F(SelectTeaDialog, TypeAheadInTheList) {
  SelectTeaForm f(nullptr, QString(), 1, false);
  f.show();
  f.ListView1->setFocus();
  // Here the digit belongs to the code and is typed, whereas in Text2 it would pick a row.
  QTest::keyClicks(f.ListView1, QStringLiteral("zs4"));
  EXPECT_EQ(SelectTeaForm::TypeAhead(), QStringLiteral("zs4"));
  EXPECT_EQ(selected(f), QStringList{"赵四"});
  EXPECT_TRUE(f.Timer1->isActive());
  // Type-ahead moves the selection but chooses nothing yet.
  EXPECT_EQ(f.Text1->text(), QString());
  // Changing the interval of a running QTimer restarts it, so the buffer empties almost at once.
  // The 30000 ms below is just an upper limit, and qWaitFor keeps events running meanwhile.
  f.Timer1->setInterval(1);
  EXPECT_TRUE(QTest::qWaitFor([] { return SelectTeaForm::TypeAhead().isEmpty(); }, 30000));
  EXPECT_FALSE(f.Timer1->isActive());
}

}  // namespace
}  // namespace zu
