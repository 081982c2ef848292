// What the classic grid's cells say: merged texts, tooltips, course counts
// and cell colours.

#include <gtest/gtest.h>

#include "model/School.h"
#include "support/TinySchool.h"
#include "views/KBGridTexts.h"

namespace zu {
namespace {

using test::AddTinyClass;
using test::AddTinySubject;
using test::PutLesson;

// Two weeks, two days, two periods: slot s holds cells 2s and 2s + 1.
class KBGridTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetSchool(2, 2, 2);
    a = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("一班"));
    b = AddTinyClass(QStringLiteral("一年级"), QStringLiteral("二班"));
    for (qint16 c : {a, b}) {
      M.Classes[c].年级名简 = QStringLiteral("一");
      M.Classes[c].班名简 = QString::number(c + 1);
    }
    AddTinySubject(a, QStringLiteral("语文"), QStringLiteral("张三"), 4);
    AddTinySubject(a, QStringLiteral("数学"), QStringLiteral("李四"), 4);
    AddTinySubject(b, QStringLiteral("英语"), QStringLiteral("张三"), 4);
    tea = FindTeacherIndex(QStringLiteral("张三"));
  }
  static qint16 FindTeacherIndex(const QString& name) {
    for (qsizetype i = 0; i < M.Teachers.size(); ++i)
      if (M.Teachers[i].姓名 == name) return qint16(i);
    return -1;
  }
  KBGridState view(qint16 teacher, qint16 lr) {
    KBGridState s;
    s.Tea = teacher;
    s.Ban = teacher < 0 ? a : qint16(-1);
    s.DispLR = lr;
    ResetKbThis(s);
    return s;
  }
  qint16 a = 0, b = 0, tea = -1;
};

TEST_F(KBGridTextsTest, MergedTextAndTooltip) {
  // Class a: slot 0 语文|数学, slot 1 数学 in both weeks. Teacher 张三:
  // slot 2 free in week 1 and 英语 of class b in week 2, slot 3 语文 of a
  // then 英语 of b.
  PutLesson(a, 0, QStringLiteral("语文"));
  PutLesson(a, 1, QStringLiteral("数学"));
  PutLesson(a, 2, QStringLiteral("数学"));
  PutLesson(a, 3, QStringLiteral("数学"));
  PutLesson(b, 5, QStringLiteral("英语"));
  PutLesson(a, 6, QStringLiteral("语文"));
  PutLesson(b, 7, QStringLiteral("英语"));
  struct Case {
    bool teacher;
    qint16 lr;
    int period, day;
    const char* merged;
    const char* tip;
  } cases[] = {
      {false, 0, 0, 0, "语|数", "语|数"},
      {false, 0, 0, 1, "数学", "数学/数学"},
      {false, 1, 0, 0, "张|李", "张|李"},
      // One class: the same owner in every week, so the first week's initials.
      {false, 3, 0, 0, "语 张", "一年级一班/一年级一班"},
      {false, 4, 0, 0, "自动", "自动/自动"},
      {true, 0, 1, 0, "|英", "/英语"},
      // The teacher's name stands in both weeks: they agree.
      {true, 1, 1, 1, "一1 语", "张三/张三"},
      {true, 3, 1, 1, "0|1", "0|1"},
      {true, 0, 0, 0, "语|", "语|"},
      {true, 0, 0, 1, "", "/"},
  };
  for (const Case& c : cases) {
    const KBGridState s = view(c.teacher ? tea : qint16(-1), c.lr);
    const QString merged = MergedCellText(s, c.period, c.day);
    const qsizetype n = qsizetype(c.period * 2 + c.day) * 2;
    EXPECT_EQ(merged, QString::fromUtf8(c.merged)) << c.teacher << c.lr << c.period << c.day;
    EXPECT_EQ(CellTipText(s, n, merged), QString::fromUtf8(c.tip)) << c.merged;
  }
  // The tooltip of a later week's label covers its own slot only.
  const KBGridState s = view(-1, 0);
  EXPECT_EQ(CellTipText(s, 1, CellText(s, 1)), QStringLiteral("语文/数学"));
}

TEST_F(KBGridTextsTest, CellTextsByViewAndMode) {
  PutLesson(a, 6, QStringLiteral("语文"));
  M.Classes[a].课表[6].教室 = QStringLiteral("一号楼");
  const struct {
    bool teacher;
    qint16 lr;
    const char* text;
  } cases[] = {
      {false, 0, "语文"}, {false, 1, "张三"},  {false, 2, "一号楼"},    {false, 3, "语 张"},
      {false, 4, "自动"}, {true, 1, "一1 语"}, {true, 3, "一年级一班"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CellText(view(c.teacher ? tea : qint16(-1), c.lr), 6), QString::fromUtf8(c.text))
        << c.teacher << c.lr;
  M.课表简化 = -1;
  EXPECT_EQ(CellText(view(tea, 3), 6), QStringLiteral("一1"));
  // A free cell of the teacher is empty in every view.
  for (qint16 lr = 0; lr <= 4; ++lr) EXPECT_EQ(CellText(view(tea, lr), 0), QString()) << lr;
}

TEST_F(KBGridTextsTest, ClassThatDoesNotExistOwnsNoCell) {
  KBGridState s;
  s.Tea = -1;
  s.Ban = -1;
  EXPECT_EQ(ResetKbThis(s), QString());
  EXPECT_EQ(s.Ban, -1);
  EXPECT_EQ(s.KbThis, QList<qint16>(M.LastCell + 1, -1));
  s.Ban = a;
  EXPECT_EQ(ResetKbThis(s), QStringLiteral("一年级一班的课表"));
  // Teacher mode runs with class 0.
  s.Tea = tea;
  s.Ban = -1;
  EXPECT_EQ(ResetKbThis(s), QStringLiteral("张三的课表"));
  EXPECT_EQ(s.Ban, 0);
}

TEST_F(KBGridTextsTest, CourseCountsAndColours) {
  M.所有课性质 = {QStringLiteral("正课"), QStringLiteral("早自习")};
  for (ClassSubjectRecord& s : M.Classes[a].科目) s.TypeSettings.resize(2);
  PutLesson(a, 0, QStringLiteral("语文"));
  PutLesson(a, 1, QStringLiteral("语文"));
  CourseCount c = CourseCountOf(a, 0);
  EXPECT_EQ(c.text, QStringLiteral("正课:2  张三"));
  EXPECT_EQ(c.color, 0u);
  M.Classes[a].科目[0].TypeSettings[1].课时 = 1;
  EXPECT_EQ(CourseCountOf(a, 0).text, QStringLiteral("正课:2 早自习:1  张三"));
  M.Classes[a].科目[0].TypeSettings[1].课时 = 0;
  for (qint16 cell : {2, 3, 4}) PutLesson(a, cell, QStringLiteral("语文"));
  c = CourseCountOf(a, 0);  // five placed, four planned
  EXPECT_EQ(c.text, QStringLiteral("总数:4:0: 张三"));
  EXPECT_EQ(c.color, 0xC0C0C0u);

  M.课性质[3] = 1;
  EXPECT_EQ(CellForeColor(3, QStringLiteral("语文")), 0xFF0000u);
  EXPECT_EQ(CellForeColor(3, QStringLiteral("自动")), 0xC0C0C0u);
  EXPECT_EQ(CellForeColor(2, QStringLiteral("语文")), 0u);
}

}  // namespace
}  // namespace zu
