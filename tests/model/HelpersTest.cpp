// Pinyin initials, tips and group lists; the change lists against a snapshot.
#include <gtest/gtest.h>

#include <QStringDecoder>

#include "model/ChangeLists.h"
#include "model/Pinyin.h"
#include "model/Prompts.h"
#include "model/School.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

// Turns a two-byte code into its character, high byte first: 0xB0C5 becomes the bytes B0 and C5.
QString gbk(quint16 code) {
  const char bytes[] = {char(code >> 8), char(code & 0xFF)};
  return QStringDecoder("GBK").decode(QByteArray(bytes, 2));
}

// The codes sit on both sides of a change of letter, where a range that is off by one would show:
// 0xB0C4 is the last a and 0xB0C5 the first b.
TEST(Pinyin, RangeEndsOfTheCodeTable) {
  const struct {
    quint16 code;
    const char* initial;  // nullptr: unchanged
  } cases[] = {
      {0xB0A1, "a"}, {0xB0C4, "a"}, {0xB0C5, "b"}, {0xB2C0, "b"},     {0xB2C1, "c"},
      {0xC5B6, "o"}, {0xCBFA, "t"}, {0xCDDA, "w"}, {0xD4D0, "y"},     {0xD4D1, "z"},
      {0xD7F9, "z"}, {0xD8A1, "z"}, {0xF351, "z"}, {0xF352, nullptr}, {0xA1A3, nullptr},
  };
  // The second pass reads the initials found in the first.
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& c : cases) {
      const QString ch = gbk(c.code);
      // Stops here if the bytes did not decode to one character, so that a decoding failure is not
      // taken for a wrong initial.
      ASSERT_EQ(ch.size(), 1) << std::hex << c.code;
      EXPECT_EQ(PinyinInitial(ch), c.initial ? QString::fromLatin1(c.initial) : ch)
          << std::hex << c.code << " pass " << pass;
    }
}

TEST(Pinyin, NamesKeepDigitsLatinAndSymbols) {
  EXPECT_EQ(PinyinInitials(QStringLiteral("张小明")), QStringLiteral("zxm"));
  EXPECT_EQ(PinyinInitials(QStringLiteral("微机室")), QStringLiteral("wjs"));
  // Chinese characters give small letters, while the digit and the capital A pass through as they
  // are.
  EXPECT_EQ(PinyinInitials(QStringLiteral("初一1班A")), QStringLiteral("cy1bA"));
  EXPECT_EQ(PinyinInitials(QStringLiteral("语文（二）")), QStringLiteral("yw（e）"));
  EXPECT_EQ(PinyinInitials(QString()), QString());
  // The single-character function returns a longer text unchanged; splitting a name is the work of
  // PinyinInitials.
  EXPECT_EQ(PinyinInitial(QStringLiteral("ab")), QStringLiteral("ab"));
}

TEST(Prompts, CountedTipsFollowTheAutoHelpSetting) {
  test::ResetSchool();
  test::FakeFrontend ui;
  M.自动帮助 = 0;
  // With the setting at 0 a tip with a time limit is not shown, and the handle that comes back is
  // empty.
  EXPECT_FALSE(ShowTip(QStringLiteral("提示"), 10));
  // A time of -1 is shown whatever the setting.
  EXPECT_TRUE(ShowTip(QStringLiteral("一直显示"), -1));
  M.自动帮助 = -1;
  const Tip tip = ShowTip(QStringLiteral("十秒"), 10);
  ASSERT_TRUE(tip);
  tip->Close();
  // The suppressed tip never reached the frontend, so two calls are left of three.
  EXPECT_EQ(ui.CallsOf(QStringLiteral("ShowTip")),
            (QStringList{QStringLiteral("-1|一直显示"), QStringLiteral("10|十秒")}));
  // The handle of the lasting tip was dropped at once without a close being recorded; a tip is
  // closed here by calling Close.
  EXPECT_EQ(ui.CallsOf(QStringLiteral("CloseTip")), QStringList{QStringLiteral("十秒")});
}

// Kind 1 lists the groups marked as subjects, kind 2 the others and kind 0 both, in the order of
// the list.
TEST(Prompts, GroupNameListByKind) {
  test::ResetSchool();
  M.Groups = {GroupRecord{}, GroupRecord{}, GroupRecord{}};
  M.Groups[0].名称 = QStringLiteral("语文");
  M.Groups[0].是否科目 = -1;
  M.Groups[1].名称 = QStringLiteral("初一组");
  M.Groups[2].名称 = QStringLiteral("数学");
  M.Groups[2].是否科目 = -1;
  EXPECT_EQ(GroupNameList(1), QStringLiteral("语文|数学"));
  EXPECT_EQ(GroupNameList(2), QStringLiteral("初一组"));
  EXPECT_EQ(GroupNameList(0), QStringLiteral("语文|初一组|数学"));
  M.Groups = {GroupRecord{}};
  EXPECT_EQ(GroupNameList(1), QString());
}

// Two classes with the same subjects and teachers, three lessons in the first class, and a
// snapshot taken after that. With two weeks, cells 0 and 1 are slot 0 in both weeks and cell 4 is
// slot 2 in the first week.
class ChangeListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetSchool(2, 2, 2);  // slots: (p0,d0) (p0,d1) (p1,d0) (p1,d1)
    ban = test::AddTinyClass(QStringLiteral("初一级"), QStringLiteral("1班"));
    other = test::AddTinyClass(QStringLiteral("初一级"), QStringLiteral("2班"));
    for (qint16 b : {ban, other}) {
      test::AddTinySubject(b, QStringLiteral("语文"), QStringLiteral("张三"), 4);
      test::AddTinySubject(b, QStringLiteral("数学"), QStringLiteral("李四"), 4);
    }
    M.日期名称 = {QStringLiteral("周一"), QStringLiteral("周二")};
    test::PutLesson(ban, 0, QStringLiteral("语文"));
    test::PutLesson(ban, 1, QStringLiteral("语文"));
    test::PutLesson(ban, 4, QStringLiteral("数学"));
    // Taken last, so that the lessons above count as the old state. Later writes to the lists
    // leave these copies as they are.
    M.ClassSnapshot = M.Classes;
    M.TeacherSnapshot = M.Teachers;
  }
  void move(qint16 b, qint16 cell, const QString& subject) {
    CellRecord& k = M.Classes[b].课表[cell];
    // A teacher's timetable holds the class index, so the old lesson must be freed there too.
    // Comparing with b spares teachers who are in another class at that time.
    for (TeacherRecord& t : M.Teachers)
      if (t.课表[cell] == b) t.课表[cell] = -1;
    k.课程.clear();
    k.教师.clear();
    if (!subject.isEmpty()) test::PutLesson(b, cell, subject);
  }
  QStringList rows() const {
    QStringList out;
    for (int r = 0; r < M.GridBuffer.Rows(); ++r)
      out.append(M.GridBuffer(r, 0) + u'|' + M.GridBuffer(r, 1) + u'|' + M.GridBuffer(r, 2));
    return out;
  }
  qint16 ban = 0, other = 0;
};

TEST_F(ChangeListsTest, UnchangedClassGivesNoRows) {
  EXPECT_EQ(ClassChangeList(ban), 0);
  // The result is the number of changes, not the size of the buffer, which keeps one blank row
  // when there are none.
  EXPECT_EQ(M.GridBuffer.Rows(), 1);
  EXPECT_EQ(M.GridBuffer(0, 0), QString());
}

TEST_F(ChangeListsTest, OneRowWhenAllWeekCopiesChangedAlikeElseOnePerWeek) {
  move(ban, 0, QStringLiteral("数学"));
  move(ban, 1, QStringLiteral("数学"));  // slot 0, both weeks alike
  move(ban, 4, QString());               // slot 2, only week 0
  // Slot 0 changed alike in both weeks and takes one row. Slot 2 changed in the first week alone,
  // so it takes one row per week, and the second week's row is empty on both sides.
  EXPECT_EQ(ClassChangeList(ban), 3);
  EXPECT_EQ(rows(), (QStringList{QStringLiteral("周一第1节|语文|数学"),
                                 QStringLiteral("周一第2节 第1周|数学|"),
                                 QStringLiteral("周一第2节 第2周||")}));
}

TEST_F(ChangeListsTest, TeacherListNamesTheClasses) {
  for (qint16 cell : {0, 1}) {
    move(ban, cell, QString());
    move(other, cell, QStringLiteral("语文"));  // 张三 moved to the other class
  }
  // For a teacher the rows name the class with the subject, so the same subject in another class
  // counts as a change.
  EXPECT_EQ(TeacherChangeList(0), 1);
  EXPECT_EQ(rows(), QStringList{QStringLiteral("周一第1节|初一级1班 语文|初一级2班 语文")});
  move(ban, 4, QString());  // 李四's lesson went away
  EXPECT_EQ(TeacherChangeList(1), 2);
  EXPECT_EQ(rows(), (QStringList{QStringLiteral("周一第2节 第1周|初一级1班 数学|"),
                                 QStringLiteral("周一第2节 第2周||")}));
}

TEST_F(ChangeListsTest, NoCounterpartInTheSnapshotGivesNoRows) {
  // Classes are matched with the snapshot by name. Under a new name the class has no counterpart,
  // so the lesson removed next gives no row.
  M.Classes[ban].班名 = QStringLiteral("9班");
  move(ban, 0, QString());
  EXPECT_EQ(ClassChangeList(ban), 0);
  M.TeacherSnapshot.clear();
  EXPECT_EQ(TeacherChangeList(0), 0);
}

}  // namespace
}  // namespace zu
