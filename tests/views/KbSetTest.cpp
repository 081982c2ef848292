// The preset editor: the string round trip and the row, column and cell
// clicks.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "model/School.h"
#include "support/TinySchool.h"
#include "views/KBGrid.h"
#include "views/KbSet.h"

namespace zu {
namespace {

// Five days, eight periods and one week make 40 squares, numbered period * 5 + day.
class KbSetTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetSchool(5, 8, 1); }
  void TearDown() override { KbSet::SelectKM = nullptr; }
  // Takes what follows the second colon of the style sheet, closing semicolon included. A property
  // added before or after the colour would change the result.
  static QString colour(const QLabel* l) { return l->styleSheet().section(u':', 2).trimmed(); }
};

TEST_F(KbSetTest, EmptyStringGivesEveryCellEmpty) {
  KbSet s;
  s.iString = QString();
  s.Show();
  const QString out = s.GetiString();
  EXPECT_EQ(out.count(u'|'), 39);
  // Forty cells need 39 separators, so the string has its full length even when nothing is set.
  EXPECT_EQ(out, QString(39, u'|'));
  EXPECT_EQ(s.iString, out);
  EXPECT_EQ(colour(s.LabKB[17]), QStringLiteral("#0000ff;"));
  // Cell of period 2, day 3 sits 20 inside its square's lower right corner.
  EXPECT_EQ(KBGrid::Twips(s.LabKB[2 * 5 + 3]).topLeft(), QPoint(1045 + 840 * 3, 565 + 360 * 2));
  EXPECT_EQ(s.LabJs[3]->text(), QStringLiteral("第4节"));
  EXPECT_EQ(s.LabXQ[4]->text(), QStringLiteral("星期四"));
  EXPECT_EQ(s.LineL[4].Y2, 840 + 360 * 7);
  EXPECT_EQ(s.LineT[7].X2, 1680 + 840 * 4);
}

TEST_F(KbSetTest, ShortAndLongStrings) {
  KbSet s;
  s.iString = QStringLiteral("自动|语文");
  s.Show();
  EXPECT_EQ(s.LabKB[1]->text(), QStringLiteral("语文"));
  EXPECT_EQ(colour(s.LabKB[0]), QStringLiteral("#808080;"));
  // Two entries fill the first two squares; the 38 missing ones come back as empty fields. Of the
  // 45 entries tried next, the last five are dropped.
  EXPECT_EQ(s.GetiString(), QStringLiteral("自动|语文") + QString(38, u'|'));
  QStringList many(45, QStringLiteral("数学"));
  s.iString = many.join(u'|');
  s.Show();
  EXPECT_EQ(s.GetiString(), QStringList(40, QStringLiteral("数学")).join(u'|'));
}

TEST_F(KbSetTest, RowColumnAndCellClicks) {
  KbSet s;
  s.iString = QStringLiteral("语文");
  s.Show();
  s.LabJs_Click(0);  // first cell taken: the row is emptied
  for (int e = 0; e < 5; ++e) EXPECT_EQ(s.LabKB[e]->text(), QString()) << e;
  s.LabJs_Click(0);
  for (int e = 0; e < 5; ++e) EXPECT_EQ(s.LabKB[e]->text(), QStringLiteral("自动")) << e;
  // A column toggles on its top square, here square 2. The squares below it were already empty and
  // do not influence the choice.
  s.LabXQ_Click(2);  // day 2 was "自动": emptied in every period
  for (int e = 0; e < 40; ++e)
    EXPECT_EQ(s.LabKB[e]->text(),
              e % 5 == 2 ? QString() : (e < 5 ? QStringLiteral("自动") : QString()))
        << e;
  QStringList asked;
  KbSet::SelectKM = [&](QWidget*, const QString& km) {
    asked << km;
    return QStringLiteral("自动");
  };
  // This is QWidget's own show; Show with a capital loads iString into the squares.
  s.show();
  QTest::mouseClick(s.LabKB[7], Qt::LeftButton);
  // The callback receives the square's present text, which is empty because square 7 lies in the
  // column just cleared.
  EXPECT_EQ(asked, QStringList{QString()});
  EXPECT_EQ(s.LabKB[7]->text(), QStringLiteral("自动"));
  EXPECT_EQ(colour(s.LabKB[7]), QStringLiteral("#808080;"));
  // An empty answer is written into the square like any other, so it clears the text instead of
  // keeping it.
  KbSet::SelectKM = [](QWidget*, const QString&) { return QString(); };
  s.LabKB_Click(7);
  EXPECT_EQ(s.LabKB[7]->text(), QString());
}

}  // namespace
}  // namespace zu
