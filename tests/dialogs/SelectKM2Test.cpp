/*
 * Covers the picker that puts a course into a timetable cell, either for a class or for a teacher.
 * Row builders give 清空 and 自动 first and then the courses, each with a picture for the verdict;
 * hint and status functions turn a row into text. CoursePickerForm shows these rows, follows the
 * mouse and leaves the choice in km and Ban. Its menu commands pass a comma-separated course
 * string through pickers::SetKm, which the tests replace with lambdas.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QTest>

#include "dialogs/SelectKM2.h"
#include "dialogs/SelectKM2Rows.h"
#include "mainwindow/Pickers.h"
#include "model/School.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

// Two classes share the teacher 张三 for 语文, so a lesson in one class blocks the same cell in the
// other. Cell 0 is therefore refused for 语文 in class a, while 数学 with 李四 stays free.
class CoursePickers : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFrontend(&ui);
    test::ResetSchool(5, 4, 1);
    a = test::AddTinyClass(QStringLiteral("一年级"), QStringLiteral("1班"));
    b = test::AddTinyClass(QStringLiteral("一年级"), QStringLiteral("2班"));
    ywA = test::AddTinySubject(a, QStringLiteral("语文"), QStringLiteral("张三"), 4);
    sxA = test::AddTinySubject(a, QStringLiteral("数学"), QStringLiteral("李四"), 4);
    test::AddTinySubject(b, QStringLiteral("语文"), QStringLiteral("张三"), 4);
    // 张三 teaches class 2 at cell 0.
    test::PutLesson(b, 0, QStringLiteral("语文"));
  }
  void TearDown() override {
    // The lambdas that tests put into pickers are global state and must not reach the next test.
    pickers::ResetPickers();
    SetFrontend(nullptr);
  }
  static QStringList texts(const QList<CourseRow>& rows) {
    QStringList out;
    for (const CourseRow& r : rows) out << r.text;
    return out;
  }
  test::FakeFrontend ui;
  qint16 a = 0, b = 0, ywA = 0, sxA = 0;
};

TEST_F(CoursePickers, RowsCarryTheVerdict) {
  const QList<CourseRow> rows = ClassCourseRows(a, 0);
  EXPECT_EQ(texts(rows), (QStringList{"清空", "自动", "语文", "数学"}));
  EXPECT_EQ(rows[2].picture, kRowRefused);  // teacher busy
  EXPECT_EQ(rows[3].picture, kRowAllowed);
  // km is the course's index within the class, not the row number, which is two higher because of
  // 清空 and 自动.
  EXPECT_EQ(rows[2].km, ywA);

  const QList<CourseRow> t = TeacherCourseRows(0, 1);  // 张三
  EXPECT_EQ(texts(t), (QStringList{"清空", "自动", "一年级1班 语文", "一年级2班 语文"}));
  EXPECT_EQ(t[3].Ban, b);
  // A class without courses and a teacher without any: only the first two.
  EXPECT_EQ(ClassCourseRows(5, 0).size(), 2);
  EXPECT_EQ(TeacherCourseRows(9, 0).size(), 2);
}

TEST_F(CoursePickers, HintLineOfARefusedCourseNamesRule77) {
  const QList<CourseRow> rows = ClassCourseRows(a, 0);
  const CourseHint refused = CourseRowHint(rows[2], 0, true);
  EXPECT_TRUE(refused.red);
  EXPECT_TRUE(refused.text.startsWith(QStringLiteral("语文 ->(77)"))) << refused.text.toStdString();
  // Some explanation has to follow the number; the bare prefix would not be enough.
  EXPECT_GT(refused.text.size(), QStringLiteral("语文 ->(77)").size());
  // M.VerdictText is shared state, so it is compared before the next hint is requested.
  EXPECT_TRUE(refused.text.endsWith(M.VerdictText));
  const CourseHint allowed = CourseRowHint(rows[3], 0, true);
  EXPECT_FALSE(allowed.red);
  EXPECT_TRUE(allowed.text.startsWith(QStringLiteral("数学 ->(0)")));
  // The teacher picker: " -> " and the verdict; the first two rows test nothing.
  const QList<CourseRow> t = TeacherCourseRows(0, 0);
  // The expected prefix is 12 characters: 5 for the class, a space, 2 for the course and 4 for the
  // arrow with its spaces.
  EXPECT_EQ(CourseRowHint(t[2], 0, false).text.left(12), QStringLiteral("一年级1班 语文 -> "));
  EXPECT_EQ(CourseRowHint(t[0], 0, false).text, QStringLiteral("清空"));
}

TEST_F(CoursePickers, StatusPanelsCountTheCellsLessonType) {
  // Five lessons against the 4 planned in SetUp give 4 - 5 = -1. The remainder is shown negative
  // and not cut off at zero.
  for (int c : {1, 2, 3, 5, 6}) test::PutLesson(a, qint16(c), QStringLiteral("数学"));
  const QList<CourseRow> rows = ClassCourseRows(a, 0);
  EXPECT_EQ(CourseStatusPanels(rows[3], 0), (QStringList{"数学 李四", "还剩 -1 节"}));
  EXPECT_EQ(CourseStatusPanels(rows[1], 0), (QStringList{"自动", ""}));
  EXPECT_EQ(CourseStatusPanels(rows[0], 0), (QStringList{"", ""}));
  EXPECT_EQ(CourseStatusPanel1(a, 0), QStringLiteral("一年级1班 正课"));
  EXPECT_EQ(CourseStatusPanel1(-1, 0), QStringLiteral("正课"));
}

TEST_F(CoursePickers, HoverShowsRedLabelAndChoosingReturnsValues) {
  // A km of -3 matches no row, so nothing is selected and the label is empty. The 7 is a teacher
  // index that choosing a course must leave as it was.
  CoursePickerForm f(nullptr, false, a, 0, 7, -3);
  EXPECT_EQ(f.Label1->text(), QString());
  EXPECT_TRUE(f.ListView1->selectedItems().isEmpty());
  f.show();
  const QRect r = f.ListView1->visualItemRect(f.ListView1->item(2));
  // Moving the mouse over a row already makes it current and writes its hint; the click then
  // confirms it.
  QTest::mouseMove(f.ListView1->viewport(), r.center());
  EXPECT_TRUE(f.Label1->text().startsWith(QStringLiteral("语文 ->(77)")));
  EXPECT_TRUE(f.Label1->styleSheet().contains(QStringLiteral("255,0,0")));
  EXPECT_EQ(f.ListView1->currentRow(), 2);
  QTest::mouseClick(f.ListView1->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(f.km, ywA);
  EXPECT_EQ(f.Tea, 7);

  CoursePickerForm g(nullptr, false, a, 0, -1, ywA);
  // A preselected course shows its bare name, without a verdict.
  EXPECT_EQ(g.Label1->text(), QStringLiteral("语文"));
  EXPECT_EQ(g.ListView1->currentRow(), 2);
}

TEST_F(CoursePickers, ClearAndAutoMeanTheSameInBothPickers) {
  for (bool byTeacher : {false, true}) {
    for (int row : {0, 1}) {
      CoursePickerForm f(nullptr, byTeacher, byTeacher ? qint16(-1) : a, 0, 0, 5);
      f.ListView1->setCurrentRow(row);
      f.Choose();
      // 清空 is -2 and 自动 is -1 in km, whichever picker is used. The starting value 5 makes sure
      // that choosing really writes it.
      EXPECT_EQ(f.km, row == 0 ? -2 : -1) << byTeacher << row;
      EXPECT_EQ(f.Ban, byTeacher ? -1 : a);
    }
  }
  CoursePickerForm t(nullptr, true, -1, 0, 0, -1);
  t.ListView1->setCurrentRow(3);
  t.Choose();
  // In the teacher's picker a row also fixes the class: row 3 is class b, whose sole course has
  // index 0.
  EXPECT_EQ(t.Ban, b);
  EXPECT_EQ(t.km, 0);
}

TEST_F(CoursePickers, MenuCommandsGoThroughTheCourseDialog) {
  CoursePickerForm f(nullptr, false, a, 0, -1, -2);
  f.ListView1->setCurrentRow(0);
  f.Menu_Del_Click();  // "清空" names no course
  EXPECT_EQ(f.Rows().size(), 4);
  EXPECT_EQ(f.ListView1->currentRow(), 0);

  // A cancelled new course adds nothing; row 3 is selected.
  pickers::SetKm = [](QWidget*, const QString& set, qint16) { return set; };
  f.Menu_New_Click();
  EXPECT_EQ(f.Rows().size(), 4);
  EXPECT_EQ(f.ListView1->currentRow(), 2);

  pickers::SetKm = [](QWidget*, const QString& set, qint16) {
    EXPECT_EQ(set, QString());
    // Fields are counted from 0 and separated by commas; field 2 is the course name, here 英语.
    return QStringLiteral(",0,英语,,,,3");
  };
  f.Menu_New_Click();
  ASSERT_EQ(f.Rows().size(), 5);
  EXPECT_EQ(f.Rows()[4].text, QStringLiteral("英语"));
  EXPECT_EQ(f.ListView1->currentRow(), 4);

  pickers::SetKm = [](QWidget*, const QString& set, qint16) {
    EXPECT_EQ(set.section(u',', 2, 2), QStringLiteral("数学"));
    // QString::replace changes the string in place, so the const argument is copied first.
    QString s = set;
    return s.replace(QStringLiteral("李四"), QStringLiteral("王五"));
  };
  f.ListView1->setCurrentRow(3);
  f.Menu_Edit_Click();
  EXPECT_EQ(M.Classes[a].科目[sxA].教师, QStringLiteral("王五"));

  f.ListView1->setCurrentRow(3);
  f.Menu_Del_Click();
  EXPECT_EQ(texts(f.Rows()), (QStringList{"清空", "自动", "语文", "英语"}));
}

}  // namespace
}  // namespace zu
