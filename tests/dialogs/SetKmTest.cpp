/*
 * Exercises the comma separated text that carries one course between the class data and its edit
 * dialog. KmsetToStr writes a course out, StrtoKmset reads the text back into a class, and
 * SetKmForm takes such a text in and leaves its result in TheSet. The first tests call the two
 * converters directly, and the last one drives the dialog with clicks and then looks at the string
 * it leaves. Each test starts from the same small school, with two lesson types and therefore two
 * hour fields at the end of the text.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialogs/SetKm.h"
#include "dialogs/SetKmForm.h"
#include "mainwindow/Pickers.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

// One class with two courses: 语文 (yw) has no teacher and 4 + 2 lessons, 数学 (sx) belongs to 李四. 张三
// exists but teaches nothing yet, so a test can assign him and see the difference.
class CourseString : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFrontend(&ui);
    test::ResetSchool(5, 4, 2);
    M.所有课性质 = {QStringLiteral("正课"), QStringLiteral("自习")};
    ban = test::AddTinyClass(QStringLiteral("一年级"), QStringLiteral("1班"));
    yw = test::AddTinySubject(ban, QStringLiteral("语文"), QString(), 4);
    sx = test::AddTinySubject(ban, QStringLiteral("数学"), QStringLiteral("李四"), 2);
    // Each course needs one entry per lesson type before the next line may write to index 1.
    for (ClassSubjectRecord& s : M.Classes[ban].科目) s.TypeSettings.resize(2);
    M.Classes[ban].科目[yw].TypeSettings[1].课时 = 2;
    test::AddTinyTeacher(QStringLiteral("张三"));
  }
  void TearDown() override {
    // SelectTea is a global hook, so a chooser installed by one test would otherwise still answer
    // in the next.
    pickers::ResetPickers();
    SetFrontend(nullptr);
  }
  test::FakeFrontend ui;
  qint16 ban = 0, yw = 0, sx = 0;
};

TEST_F(CourseString, WritesFieldsAndEmptyForm) {
  // Index -1 means no course, which leaves all fields blank. EmptyKmset has one comma more than
  // this.
  EXPECT_EQ(KmsetToStr(ban, -1), QStringLiteral(",,,,,,,,"));  // 6 + 2 commas
  EXPECT_EQ(EmptyKmset(), QStringLiteral(",,,,,,,,,"));
  // Nobody teaches it, no room, no requirement: empty fields 3 to 5.
  EXPECT_EQ(KmsetToStr(ban, yw), QStringLiteral("0,0,语文,,,,4,2"));
  // 5 days by 4 periods make 20 slots and so 19 bars. With code 2 in slot 1, the text is one bar,
  // the 2 and 18 more bars.
  M.Classes[ban].科目[sx].特殊[1] = 2;
  const QStringList f = KmsetToStr(ban, sx).split(u',');
  ASSERT_EQ(f.size(), 8);
  EXPECT_EQ(f.mid(2, 3), (QStringList{"数学", "李四", ""}));
  EXPECT_EQ(f[5], QStringLiteral("|2") + QString(18, u'|'));
}

TEST_F(CourseString, RefusesBlankSubjectAndUnknownClass) {
  const QList<ClassRecord> before = M.Classes;
  const QString all = EmptyKmset();
  // A refusal must leave the classes untouched, which the comparison at the end proves for a blank
  // subject, one of spaces only, a class index past the end and a negative one.
  EXPECT_EQ(StrtoKmset(ban, -1, all), 0);
  EXPECT_EQ(StrtoKmset(ban, yw, QStringLiteral("0,0,  ,张三,,,9,9")), 0);
  EXPECT_EQ(StrtoKmset(7, -1, QStringLiteral(",,语文,,,,1,1")), 0);
  EXPECT_EQ(StrtoKmset(-1, yw, QStringLiteral(",,语文,,,,1,1")), 0);
  EXPECT_EQ(M.Classes, before);
}

TEST_F(CourseString, AddsOrUpdatesCourses) {
  // A subject the class has: that course is updated.
  EXPECT_EQ(StrtoKmset(ban, -1, QStringLiteral(",0,数学,,,,6")), sx);
  // Hours start at field 6. The text stops there, so the second type gets 0, and the empty teacher
  // field removes 李四.
  EXPECT_EQ(M.Classes[ban].科目[sx].TypeSettings[0].课时, 6);
  EXPECT_EQ(M.Classes[ban].科目[sx].TypeSettings[1].课时, 0);  // missing field gives 0
  EXPECT_EQ(M.Classes[ban].科目[sx].教师, QString());
  // A subject nobody has: its group first, then the course.
  const qint16 k = StrtoKmset(ban, -1, QStringLiteral(",0,英语,张三,,|1,2,"));
  ASSERT_GT(k, sx);
  EXPECT_GE(FindGroup(QStringLiteral("英语")), 0);
  const ClassSubjectRecord& s = M.Classes[ban].科目[k];
  EXPECT_EQ(s.名称, QStringLiteral("英语"));
  EXPECT_EQ(s.教师, QStringLiteral("张三"));
  // Field 5 is "|1": slot 0 is empty and reads as 0, slot 1 gets code 1.
  EXPECT_EQ(s.特殊.mid(0, 2), (QList<qint16>{0, 1}));
  EXPECT_EQ(s.TypeSettings[0].课时, 2);
  EXPECT_EQ(s.TypeSettings[1].课时, 0);
}

TEST_F(CourseString, EverythingGoesToTheEditedCourse) {
  // The subject box names another course: the teacher must still go to
  // course yw, like the room, codes and hours.
  EXPECT_EQ(StrtoKmset(ban, yw, QStringLiteral("0,0,数学,张三,一楼,,6,1")), yw);
  const ClassSubjectRecord& y = M.Classes[ban].科目[yw];
  // The course index decides, so the name 数学 in the text is ignored and 语文 is not renamed.
  EXPECT_EQ(y.名称, QStringLiteral("语文"));
  EXPECT_EQ(y.教师, QStringLiteral("张三"));
  EXPECT_EQ(y.教室, QStringLiteral("一楼"));
  EXPECT_EQ(y.TypeSettings[0].课时, 6);
  EXPECT_EQ(M.Classes[ban].科目[sx].教师, QStringLiteral("李四"));
}

TEST_F(CourseString, LessonCountsReadAsWholeNumbers) {
  struct Case {
    const char* field;
    qint16 want;
  } cases[] = {{"", 0}, {"7", 7}, {" 12 ", 12}, {"3x", 3}, {"x", 0}, {"-4", 0}, {"99999", 32767}};
  // Surrounding spaces are dropped and reading stops at the first character that is no digit, so
  // "3x" gives 3. Negative counts become 0 and 99999 is cut to 32767, the largest qint16.
  for (const Case& c : cases) {
    StrtoKmset(ban, yw, QStringLiteral("0,0,语文,,,,") + QString::fromUtf8(c.field) + u',');
    EXPECT_EQ(M.Classes[ban].科目[yw].TypeSettings[0].课时, c.want) << c.field;
  }
}

TEST_F(CourseString, DialogLoadsCancelsAndConfirms) {
  {
    SetKmForm f(nullptr, QString(), 0);
    EXPECT_EQ(f.Frame1->title(), QStringLiteral("2周总课时数(节)"));
    ASSERT_EQ(f.Combo2.size(), 2);
    EXPECT_EQ(f.Combo2[0]->count(), 51);  // 0, 2, ..., 100
    EXPECT_EQ(f.Combo2[0]->itemText(50), QStringLiteral("100"));
    f.show();
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    // Cancelling without an input course leaves the blank text, which StrtoKmset turns down for
    // its missing subject. A caller can therefore pass TheSet on without asking how the dialog
    // ended.
    EXPECT_EQ(f.TheSet, EmptyKmset());
    EXPECT_EQ(StrtoKmset(ban, -1, f.TheSet), 0);
  }
  {
    // With 1 as the last argument the teacher box is locked, while the other forms here pass 0.
    SetKmForm f(nullptr, KmsetToStr(ban, yw), 1);
    EXPECT_FALSE(f.Text2->isEnabled());
    EXPECT_EQ(f.Combo1->currentText(), QStringLiteral("语文"));
    EXPECT_EQ(f.Combo2[1]->currentText(), QStringLiteral("2"));
    f.Combo1->setEditText(QStringLiteral("  "));
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    // Confirming a subject of spaces yields an empty string, not the row of commas that cancelling
    // gives.
    EXPECT_EQ(f.TheSet, QString());
  }
  {
    // A click on the teacher box hands its present text, still empty here, to the chooser and
    // shows the answer.
    pickers::SelectTea = [](QWidget*, const QString& in, qint16 gs, bool) {
      EXPECT_EQ(gs, 1);
      EXPECT_EQ(in, QString());
      return QStringLiteral("张三");
    };
    SetKmForm f(nullptr, QString(), 0);
    f.show();
    QTest::mouseClick(f.Text2, Qt::LeftButton);
    EXPECT_EQ(f.Text2->text(), QStringLiteral("张三"));
    f.Combo1->setEditText(QStringLiteral("美术"));
    f.Combo2[0]->setEditText(QStringLiteral("2"));
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    // The hour box that was left alone stays an empty field, which StrtoKmset would read as 0.
    EXPECT_EQ(f.TheSet, QStringLiteral(",0,美术,张三,,,2,"));
    // The new subject is a group at once, even if the caller drops the string.
    EXPECT_GE(FindGroup(QStringLiteral("美术")), 0);
    EXPECT_EQ(ui.CallsOf(QStringLiteral("Treeview1Add")).filter(QStringLiteral("美术")).size(), 1);
  }
  {
    // A "," would shift the fields: refused, the dialog stays open.
    SetKmForm f(nullptr, KmsetToStr(ban, yw), 0);
    f.show();
    f.Combo3->setEditText(QStringLiteral("一楼,二楼"));
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    EXPECT_TRUE(f.isVisible());
    // TheSet still holds the text the dialog was opened with, so the refused room name has not
    // leaked into it.
    EXPECT_EQ(f.TheSet, KmsetToStr(ban, yw));
    EXPECT_EQ(ui.Messages().size(), 1);
  }
}

}  // namespace
}  // namespace zu
