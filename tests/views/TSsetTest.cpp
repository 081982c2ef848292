#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include "support/TinySchool.h"
#include "views/TSset.h"

namespace zu {
namespace {

// A grid of `days` × `periods` at the size the subject dialog gives it.
struct Grid {
  Grid(int days, int periods) {
    test::ResetSchool(days, periods, 1);
    grid.resize(281, 257);
    grid.ReWrite();
  }
  TSset grid;
};

TEST(TSsetText, ReadsBothFormsAndWritesItsOwn) {
  Grid g(2, 2);
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"|2||9", "0|2|0|9|"},        // blank-zero form
      {"0|1|0|0|", "0|1|0|0|"},     // the grid's own form
      {"", ""},                     // all blank
      {" | | | ", ""},              // blanks only
      {"1", "1|0|0|0|"},            // shorter: rest blank
      {"8|8|8|8|9|9", "8|8|8|8|"},  // longer: rest ignored
      {"张三|5|2|x", "0|0|2|0|"},   // not a code: blank
  };
  for (const Case& c : cases) {
    g.grid.setTSstr(QString::fromUtf8(c.in));
    EXPECT_EQ(g.grid.TSstr(), QString::fromUtf8(c.out)) << c.in;
  }
}

TEST(TSsetText, CellsShowTheirMarks) {
  Grid g(5, 1);
  g.grid.setTSstr(QStringLiteral("0|1|2|8|9"));
  const QString marks[] = {"", "×", "×", "√", "√"};
  const QColor colours[] = {
      {128, 128, 128}, {255, 0, 0}, {128, 128, 128}, {128, 128, 128}, {0, 0, 255}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(g.grid.Lab[i]->text(), marks[i]);
    EXPECT_EQ(g.grid.Lab[i]->palette().color(QPalette::WindowText), colours[i]);
  }
  EXPECT_FALSE(g.grid.Enabled());
}

TEST(TSsetLayout, HeadersCountFromZeroAndSurplusLabelsGo) {
  Grid g(3, 2);
  ASSERT_EQ(g.grid.Label5.size(), 3);
  ASSERT_EQ(g.grid.Label6.size(), 2);
  EXPECT_EQ(g.grid.Label5[2]->text(), QStringLiteral("2"));
  EXPECT_EQ(g.grid.Label6[0]->text(), QStringLiteral("0"));
  EXPECT_EQ(g.grid.Lab.size(), 6);
  test::ResetSchool(2, 1, 1);
  g.grid.ReWrite();
  EXPECT_EQ(g.grid.Lab.size(), 2);
  EXPECT_EQ(g.grid.Label5.size(), 2);
  test::ResetSchool(0, 0, 1);
  g.grid.ReWrite();
  EXPECT_TRUE(g.grid.Lab.isEmpty());
  EXPECT_EQ(g.grid.TSstr(), QString());
}

TEST(TSsetMouse, ClicksCycleAndHeadersSetWholeRows) {
  Grid g(2, 2);
  QString seen;
  for (int i = 0; i < 5; ++i) {
    QTest::mouseClick(g.grid.Lab[3], Qt::LeftButton);
    seen += QString::number(g.grid.CodeAt(3)) + u' ';
  }
  EXPECT_EQ(seen, QStringLiteral("2 1 9 8 0 "));
  EXPECT_EQ(TSset::NextCode(5), 0);

  // A day header follows its first cell, whatever the others hold.
  g.grid.setTSstr(QStringLiteral("|||9"));
  QTest::mouseClick(g.grid.Label5[1], Qt::LeftButton);
  EXPECT_EQ(g.grid.TSstr(), QStringLiteral("0|2|0|2|"));
  EXPECT_EQ(g.grid.TargetKind, 1);

  // Right click on a period header, then "必须排课".
  g.grid.PopupMenu = [&](QMenu* menu) {
    for (QAction* a : menu->actions())
      if (a->text() == QStringLiteral("必须排课")) a->trigger();
  };
  QTest::mouseClick(g.grid.Label6[1], Qt::RightButton);
  EXPECT_EQ(g.grid.TargetKind, 2);
  EXPECT_EQ(g.grid.TSstr(), QStringLiteral("0|2|9|9|"));

  // A right click on a cell, then "禁止排课" on that cell only.
  g.grid.PopupMenu = [&](QMenu*) { g.grid.M_DONOT->trigger(); };
  QTest::mouseClick(g.grid.Lab[0], Qt::RightButton);
  EXPECT_EQ(g.grid.TSstr(), QStringLiteral("1|2|9|9|"));
}

}  // namespace
}  // namespace zu
