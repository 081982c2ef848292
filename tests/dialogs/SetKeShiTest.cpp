/*
 * Checks the lesson limit tables in two ways: computing defaults must not write to the model, and
 * storing edited rows is all or nothing.
 */
#include <gtest/gtest.h>

#include "dialogs/SetKeShi.h"
#include "model/School.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

TEST(SetKeShi, ComputeLeavesTheModelAndGivesTheDefaults) {
  test::ResetSchool();
  M.有效天数 = 5;
  M.最值 = LimitTables{};
  M.最值.日[0] = 7;
  const LimitTables built = ComputedLimitTables();
  LimitTables kept;
  kept.日[0] = 7;
  EXPECT_EQ(M.最值, kept);
  // Row 5 stands for table entry 6, because rows start at entry 1.
  const QStringList six = LimitRowsOf(built)[5];
  EXPECT_EQ(six, (QStringList{"2", "2", "2", "1", "0"}));
}

TEST(SetKeShi, StoreRefusesTextAndKeepsEntryZero) {
  test::ResetSchool();
  M.最值 = LimitTables{};
  M.最值.连堂[0] = 9;
  LimitRows rows = LimitRowsOf(M.最值);
  rows[11][0] = QStringLiteral("3");
  rows[20][4] = QStringLiteral("-1");
  const LimitTables before = M.最值;
  // 40000 is above the qint16 maximum of 32767. One bad cell also holds back the two good edits.
  for (const char* bad : {"", "x", "40000", "1.5x"}) {
    LimitRows r = rows;
    r[3][2] = QString::fromUtf8(bad);
    EXPECT_FALSE(StoreLimitRows(r)) << bad;
    EXPECT_EQ(M.最值, before) << bad;
  }
  ASSERT_TRUE(StoreLimitRows(rows));
  EXPECT_EQ(M.最值.日[12], 3);
  EXPECT_EQ(M.最值.间隔[21], -1);
  // No row maps to entry 0, so its 9 survives the store.
  EXPECT_EQ(M.最值.连堂[0], 9);
}

}  // namespace
}  // namespace zu
