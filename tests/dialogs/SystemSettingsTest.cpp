/*
 * Checks the settings logic without a dialog: LoadSettings turns M into the form's text values,
 * and SaveSettings checks them and either writes them to M or refuses with one message and leaves
 * M alone. Further tests cover spreading lesson hours over days and moving classes and teachers in
 * their lists.
 */
#include <gtest/gtest.h>

#include "dialogs/SystemSettings.h"
#include "model/School.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

class SystemSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFrontend(&ui);
    test::ResetSchool(5, 4, 1);
    M.有效天数 = 5;
    M.打印选项.clear();
  }
  void TearDown() override { SetFrontend(nullptr); }
  test::FakeFrontend ui;
};

TEST_F(SystemSettingsTest, StoreTable) {
  SettingsValues v = LoadSettings();
  // Loading also writes to M: the option string emptied in SetUp has been filled with its default.
  EXPECT_EQ(M.打印选项, QStringLiteral("100100100100"));
  v.所有课性质 = QStringLiteral("正课，早自习 ");
  v.有效天数 = QStringLiteral("5");
  v.正课节数 = QStringLiteral("3");
  v.排课选项[0] = true;
  v.新版方式 = true;
  v.课表页眉 = QStringLiteral("一\r\n二");
  v.学校名 = QStringLiteral(" 第一中学 ");
  v.密码 = QStringLiteral(" secret ");
  v.周数 = QStringLiteral("2");
  ASSERT_TRUE(SaveSettings(v));
  // The full-width comma splits the text, and the blank after the second type is gone.
  EXPECT_EQ(M.所有课性质, (QStringList{"正课", "早自习"}));
  EXPECT_EQ(M.正课节数, 5);
  EXPECT_EQ(M.排课选项, QStringLiteral("1|0|0|0|0|0|0"));
  EXPECT_EQ(M.SchedulingOptions[0], 1);
  // Saving widens the twelve characters to fifteen, the three new ones being 0.
  EXPECT_EQ(M.打印选项, QStringLiteral("100100100100000"));
  EXPECT_EQ(M.课表页眉, QStringLiteral("一\r\n二"));
  EXPECT_EQ(M.学校名, QStringLiteral("第一中学"));
  EXPECT_EQ(M.密码, QStringLiteral("secret"));
  EXPECT_EQ(M.排课方式, 4);
  EXPECT_EQ(M.周数, 2);
  EXPECT_TRUE(ui.Messages().isEmpty());
}

TEST_F(SystemSettingsTest, RefusalWritesNothing) {
  // Each edit spoils one field of otherwise good values; a null message means that only the number
  // of messages counts. The leading blank in " 正课" is enough for a refusal, though StoreTable
  // accepts one after the second type.
  const struct {
    void (*edit)(SettingsValues&);
    const char* message;
  } cases[] = {
      {[](SettingsValues& v) { v.所有课性质 = QStringLiteral("早自习,正课"); },
       "课类型的第一种必须为正课！"},
      {[](SettingsValues& v) { v.所有课性质 = QStringLiteral(" 正课"); },
       "课类型的第一种必须为正课！"},
      {[](SettingsValues& v) { v.极限参数[7] = QStringLiteral("40000"); }, nullptr},
      {[](SettingsValues& v) { v.每排课表 = QStringLiteral("abc"); }, nullptr},
      {[](SettingsValues& v) { v.周数 = QStringLiteral("5"); }, nullptr},
      {[](SettingsValues& v) { v.周数 = QStringLiteral("abc"); }, "几周一个循环排课"},
      {[](SettingsValues& v) { v.学校名 = QStringLiteral("a|b"); }, nullptr},
  };
  for (const auto& c : cases) {
    ui.calls.clear();
    // One character, not empty, so loading leaves it alone while a save would replace it with the
    // full string.
    M.打印选项 = QStringLiteral("1");
    const School before = M;
    SettingsValues v = LoadSettings();
    // Two good changes ride along with the bad one and must be dropped with it.
    v.课表名 = QStringLiteral("新名字");
    v.有效天数 = QStringLiteral("3");
    c.edit(v);
    EXPECT_FALSE(SaveSettings(v));
    ASSERT_EQ(ui.Messages().size(), 1);
    if (c.message) {
      EXPECT_TRUE(ui.Messages()[0].contains(QString::fromUtf8(c.message)));
    }
    EXPECT_EQ(M.课表名, before.课表名);
    EXPECT_EQ(M.有效天数, before.有效天数);
    EXPECT_EQ(M.打印选项, before.打印选项);
  }
}

TEST_F(SystemSettingsTest, RedistributeUsesTheNewEffectiveDays) {
  const qint16 ban = test::AddTinyClass(QStringLiteral("2008级"), QStringLiteral("1班"));
  const qint16 km = test::AddTinySubject(ban, QStringLiteral("语文"), QString(), 6);
  SettingsValues v = LoadSettings();
  v.有效天数 = QStringLiteral("3");
  ASSERT_TRUE(RedistributeLessonHours(v));
  EXPECT_EQ(M.最值.日[6], 2);  // (6 − 1) \ 3 + 1
  EXPECT_EQ(M.最值.连堂[6], 3);
  // The result also has to land in the subject itself, not just in the table.
  EXPECT_EQ(M.Classes[ban].科目[km].TypeSettings[0].连堂, 3);
}

TEST_F(SystemSettingsTest, OrderingMovesWithinTheGrade) {
  test::AddTinyClass(QStringLiteral("2008级"), QStringLiteral("1班"));
  test::AddTinyClass(QStringLiteral("2009级"), QStringLiteral("1班"));
  test::AddTinyClass(QStringLiteral("2008级"), QStringLiteral("2班"));
  EXPECT_EQ(MoveOrderEntry(QStringLiteral("BA"), 0, 1), 2);
  EXPECT_EQ(M.Classes[0].Key(), QStringLiteral("2008级2班"));
  EXPECT_EQ(M.Classes[1].Key(), QStringLiteral("2009级1班"));
  EXPECT_EQ(M.Classes[2].Key(), QStringLiteral("2008级1班"));
  // No later 2008级 class follows place 2, and 2009级1班 at place 1 is alone in its grade, so both
  // moves give -1. For teachers it is the ends of the list that stop a move.
  EXPECT_EQ(MoveOrderEntry(QStringLiteral("BA"), 2, 1), -1);
  EXPECT_EQ(MoveOrderEntry(QStringLiteral("BA"), 1, -1), -1);
  test::AddTinyTeacher(QStringLiteral("甲"));
  test::AddTinyTeacher(QStringLiteral("乙"));
  EXPECT_EQ(MoveOrderEntry(QStringLiteral("TE"), 0, -1), -1);
  const int last = int(M.Teachers.size()) - 1;
  EXPECT_EQ(MoveOrderEntry(QStringLiteral("TE"), last, 1), -1);
  EXPECT_EQ(MoveOrderEntry(QStringLiteral("TE"), last, -1), last - 1);
  EXPECT_EQ(M.Teachers[last - 1].姓名, QStringLiteral("乙"));
}

}  // namespace
}  // namespace zu
