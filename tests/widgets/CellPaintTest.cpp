// Pixels of timetable cells and tiles painted into their kept image.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSignalSpy>

#include "support/TinySchool.h"
#include "widgets/DrawKit.h"
#include "widgets/ykKBLable.h"

namespace zu::test {
namespace {

using draw::Bgr;

// Colours are compared with red in the low byte, so 0x0000FF is red and 0x00FF00 green.
Bgr at(const ykKBLable& c, int x, int y) { return draw::ToBgr(c.Image().pixelColor(x, y)); }

// Whether anything but `back` was painted in the band of rows.
bool paintedIn(const ykKBLable& c, int top, int bottom, Bgr back) {
  // The bottom row is excluded: a band from 18 to 28 covers rows 18 to 27, and neighbouring bands
  // can share a limit.
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < c.width(); ++x)
      if (at(c, x, y) != back) return true;
  return false;
}

class CellPaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With a single week per slot, slot 0 is simply entry 0 of the class timetable and of the
    // presets.
    ResetSchool(5, 4, 1);
    ban = AddTinyClass(QStringLiteral("初一"), QStringLiteral("1班"));
    AddTinySubject(ban, QStringLiteral("语文"), QStringLiteral("王老师"), 4);
  }
  // An empty class cell of slot 0: no text to paint over the background.
  void emptyCell(int w, int h) {
    cell.resize(w, h);
    cell.SetZou(0);  // derives Ban from the weeks not yet loaded: set it after
    cell.SetBan(ban);
    cell.SetJs(0);
    // Refresh takes the texts from the school again before painting, whereas ReWrite paints what
    // the cell already holds. Tests that set texts by hand therefore call ReWrite.
    cell.Refresh();
  }
  qint16 ban = 0;
  ykKBLable cell;
};

TEST_F(CellPaintTest, GradientFromTopToBottomFramedTopAndLeft) {
  cell.SetColorFrom(0xFFFFFF);
  cell.SetColorTo(0x66FF66);
  emptyCell(64, 45);
  // A height of 45 yields 46 colours, the last of which falls below the cell. In row 44 red is 255
  // - 44 × 153 / 45, about 105, and not yet 102. Row 0 is left out of the comparison and column 63
  // is sampled because the frame covers the top row and the left column.
  const QList<Bgr> rows = draw::GradientRows(0xFFFFFF, 0x66FF66, 45, true);
  for (int y = 1; y < 45; ++y) EXPECT_EQ(at(cell, 63, y), rows[y]) << y;
  EXPECT_NE(rows[44], 0x66FF66u);  // reached only below the surface
  // The frame takes ColorFrom. With white it could not be told from the first gradient row, so red
  // is used to make it visible.
  cell.SetColorFrom(0x0000FF);
  cell.ReWrite();
  for (int x = 0; x < 64; ++x) EXPECT_EQ(at(cell, x, 0), 0x0000FFu) << x;
  for (int y = 0; y < 45; ++y) EXPECT_EQ(at(cell, 0, y), 0x0000FFu) << y;
  EXPECT_NE(at(cell, 63, 44), 0x0000FFu);  // no right or bottom edge
}

TEST_F(CellPaintTest, FlatBackgrounds) {
  const struct {
    const char* name;
    Bgr from, to;
    qint16 jinZhi;
    qint16 flat;
    Bgr expected;
  } cases[] = {
      {"white to white", 0xFFFFFF, 0xFFFFFF, 0, 0, 0xFFFFFF},
      {"equal colours", 0x66FF66, 0x66FF66, 0, 0, 0x66FF66},
      {"forbidden", 0xFFFFFF, 0x66FF66, 1, 0, 0xCCCCCC},
      {"flat setting", 0xFFFFFF, 0x66FF66, 0, 1, 0x66FF66},
  };
  // Forbidden grey overrides both colours, and the flat setting fills with ColorTo alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    M.FlatCellPaint = c.flat;
    cell.SetColorFrom(c.from);
    cell.SetColorTo(c.to);
    cell.SetJinZhi(c.jinZhi);
    emptyCell(64, 45);
    // Three of the corners lie in the top row or left column, so they also show that no frame in
    // ColorFrom is drawn over a flat cell.
    for (const QPoint pt : {QPoint(0, 0), QPoint(63, 0), QPoint(0, 44), QPoint(63, 44)})
      EXPECT_EQ(at(cell, pt.x(), pt.y()), c.expected);
  }
}

TEST_F(CellPaintTest, NoLessonMayStandGreyWithStroke) {
  // An empty preset for slot 0 means that no lesson may stand there; together with the forbidden
  // mark it adds the stroke to the grey.
  M.预设课表[0] = QString();
  cell.SetColorFrom(0xFFFFFF);
  cell.SetColorTo(0x66FF66);
  cell.SetJinZhi(1);
  emptyCell(60, 40);
  ASSERT_EQ(cell.KmSet(), QString());
  EXPECT_EQ(at(cell, 1, 1), 0xCCCCCCu);
  EXPECT_EQ(at(cell, 59, 39), 0xCCCCCCu);
  // From (36, 12) to (18, 24), five pixels wide.
  EXPECT_EQ(at(cell, 27, 18), 0xB0B0B0u);
  EXPECT_EQ(at(cell, 36, 12), 0xB0B0B0u);
  // The stroke passes through (27, 18), the midpoint of its ends. This point is seven pixels to
  // the left, nearly four from the line, and so outside a width of five.
  EXPECT_EQ(at(cell, 20, 18), 0xCCCCCCu);
}

TEST_F(CellPaintTest, LockDiscBoxFollowsTheHeight) {
  PutLesson(ban, 0, QStringLiteral("语文"));
  M.Classes[ban].课表[0].锁定 = -1;
  // The subject has no room, so this display type leaves no text that could cover the disc.
  cell.SetDispType(3);  // the room: an empty caption
  // Equal colours give a flat ground, so a pixel that differs from 0x999999 belongs to the disc or
  // its shadow.
  cell.SetColorFrom(0x999999);
  cell.SetColorTo(0x999999);
  emptyCell(64, 45);
  ASSERT_EQ(cell.LockMark(), -1);
  // Disc in (4, 4)-(14, 14), its shadow in (6, 6)-(16, 16).
  EXPECT_EQ(at(cell, 9, 4), 0xFFFFFFu);  // top of the white outline
  EXPECT_EQ(at(cell, 4, 9), 0xFFFFFFu);
  EXPECT_EQ(at(cell, 9, 9), 0x0000FFu);    // red
  EXPECT_EQ(at(cell, 15, 11), 0x828282u);  // right of the shadow's outline
  EXPECT_EQ(at(cell, 11, 15), 0x828282u);
  EXPECT_EQ(at(cell, 14, 11), 0xB4B4B4u);
  // The right and bottom limits of the boxes are exclusive: the shadow ends at column 15, and
  // column 16 is background again.
  EXPECT_EQ(at(cell, 16, 11), 0x999999u);  // outside both
  EXPECT_EQ(at(cell, 3, 9), 0x999999u);
  // The timetable entry is changed behind the cell's back, so the cell must be refreshed before
  // the new state shows.
  M.Classes[ban].课表[0].特殊 = 1;
  cell.Refresh();
  EXPECT_EQ(at(cell, 9, 9), 0x00FF00u);  // combined: green
  // The combined mark is still 1 here. It only changes the disc's colour; without the lock there
  // is no disc.
  M.Classes[ban].课表[0].锁定 = 0;
  cell.Refresh();
  EXPECT_EQ(at(cell, 9, 9), 0x999999u);
}

TEST_F(CellPaintTest, ThreeRowsOnlyAboveThirtyPixels) {
  // The texts are set by hand and differ in one point: only the teacher is filled in. Paint in the
  // upper rows thus means three rows, and a blank cell means the one-line form with its empty
  // caption.
  cell.SetTeaname(QStringLiteral("王老师"));
  cell.SetKmName(QString());
  cell.SetRoomName(QString());
  cell.SetCaption(QString());
  cell.SetKmSet(QStringLiteral("自动"));
  cell.SetColorFrom(0xFFFFFF);
  cell.SetColorTo(0xFFFFFF);
  cell.resize(80, 31);
  cell.ReWrite();
  EXPECT_TRUE(paintedIn(cell, 2, 10, 0xFFFFFF));  // row 1: the teacher
  cell.resize(80, 30);
  cell.ReWrite();
  EXPECT_FALSE(paintedIn(cell, 0, 30, 0xFFFFFF));  // one line: the empty caption
}

TEST_F(CellPaintTest, AOneLineCaptionShrinksToFitTheCellWidth) {
  // Show type 1 asks for the caption on one line, although 90 pixels would be high enough for
  // three rows.
  cell.SetShowType(1);
  cell.SetKmSet(QStringLiteral("自动"));
  cell.SetColorFrom(0xFFFFFF);
  cell.SetColorTo(0xFFFFFF);
  cell.SetCaption(QStringLiteral("语文"));
  cell.resize(120, 90);  // the band alone asks for 53 points
  cell.ReWrite();
  // Centred and whole: the columns next to both margins stay white.
  auto column = [&](int x) {
    for (int y = 0; y < 90; ++y)
      if (at(cell, x, y) != 0xFFFFFFu) return true;
    return false;
  };
  // Columns 7 and 112 mirror each other in a cell of columns 0 to 119, so paint in one of them
  // would mean a caption too wide or off centre.
  EXPECT_FALSE(column(7));
  EXPECT_FALSE(column(112));
  bool painted = false;
  // Guards against passing on an empty cell, where the two margins would be white as well.
  for (int x = 8; x < 112; ++x) painted = painted || column(x);
  EXPECT_TRUE(painted);
}

TEST_F(CellPaintTest, GreyedRowsKeepTheirGrey) {
  cell.SetDispStat(1);
  cell.resize(80, 45);
  cell.ReWrite();
  EXPECT_EQ(cell.Color1(), 0xCCCCCCu);
  EXPECT_EQ(cell.Color2(), 0xCCCCCCu);
  EXPECT_EQ(cell.Color3(), 0xCCCCCCu);
  // The grey replaces the stored colours instead of covering them, so going back to state 0 does
  // not restore what was there before.
  cell.SetDispStat(0);
  cell.ReWrite();
  EXPECT_EQ(cell.Color2(), 0xCCCCCCu);
}

TEST_F(CellPaintTest, TileCountsFromTwentyEightPixels) {
  ykKBLable tile;
  tile.SetFatherBox(2);
  tile.SetBan(ban);
  tile.SetKm(0);
  tile.SetDispType(3);  // the room: nothing else to paint
  tile.SetColorFrom(0xFFFFFF);
  tile.SetColorTo(0xFFFFFF);
  tile.resize(80, 27);
  tile.Refresh();
  EXPECT_FALSE(paintedIn(tile, 0, 27, 0xFFFFFF));
  tile.resize(80, 28);
  tile.Refresh();
  // At 28 pixels the rows are nine high. Nothing is placed yet, so planned and remaining counts
  // are both 4, and the third row stays blank because the subject has no room.
  EXPECT_TRUE(paintedIn(tile, 0, 9, 0xFFFFFF));   // "4" planned
  EXPECT_TRUE(paintedIn(tile, 9, 18, 0xFFFFFF));  // "4" still to place
  EXPECT_FALSE(paintedIn(tile, 18, 28, 0xFFFFFF));
  // A class without that subject: no counts and no fault.
  M.Classes[ban].科目.clear();
  tile.SetKm(0);
  tile.ReWrite();
  EXPECT_FALSE(paintedIn(tile, 0, 28, 0xFFFFFF));
}

TEST_F(CellPaintTest, NoSizeNoImage) {
  cell.SetColorFrom(0xFFFFFF);
  cell.SetColorTo(0x66FF66);
  // A height of zero must leave a null image, so code that reads the image has to allow for that.
  emptyCell(40, 0);
  EXPECT_TRUE(cell.Image().isNull());
}

TEST_F(CellPaintTest, CopyToKeepsTheShowType) {
  PutLesson(ban, 0, QStringLiteral("语文"));
  ykKBLable copy;
  cell.SetBan(ban);
  cell.SetJs(0);
  cell.SetDispType(2);
  // Must follow SetDispType, which raises the show type to 1 for types from 1 upwards. The copy
  // meets the same trap: display type 2 with show type 0 only survives if the show type is applied
  // last.
  cell.SetShowType(0);
  cell.SetColorTo(0x66FF66);
  cell.Refresh();
  cell.SetZou(0);
  cell.CopyTo(&copy);
  EXPECT_EQ(copy.ShowType(), 0);
  EXPECT_EQ(copy.DispType(), 2);
  EXPECT_EQ(copy.ColorTo(), 0x66FF66u);
  EXPECT_EQ(copy.KmName(), QStringLiteral("语文"));
  EXPECT_EQ(copy.Caption(), QStringLiteral("王老师"));
  // Teacher, subject and room are joined by commas, and the empty room leaves the trailing one.
  EXPECT_EQ(copy.Text(), QStringLiteral("王老师,语文,"));
}

TEST_F(CellPaintTest, MouseReachesTheHostInTwips) {
  float x = 0, y = 0;
  qint16 button = 0;
  QObject::connect(&cell, &ykKBLable::MouseDown, [&](qint16 b, qint16, float X, float Y) {
    button = b;
    x = X;
    y = Y;
  });
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 5), QPointF(10, 5), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&cell, &press);
  // Positions are scaled by 15 per pixel: 10 becomes 150 and 5 becomes 75.
  EXPECT_EQ(button, 2);
  EXPECT_FLOAT_EQ(x, 150);
  EXPECT_FLOAT_EQ(y, 75);
}

TEST_F(CellPaintTest, StyleResetsAndTheDesignKeepsWhatDiffers) {
  ykKBLable fresh(nullptr, QStringLiteral("KBLabel"));
  PropertyBag empty;
  fresh.WriteProperties(empty);
  EXPECT_TRUE(empty.Keys().isEmpty());

  cell.SetThemeColor(4);
  cell.SetTextBoxColor(0x123456);
  cell.SetAlignment(1);
  // Setting a style overwrites theme, text box colour and alignment with its own defaults, so
  // individual settings have to come after it.
  cell.SetStyle(3);
  EXPECT_EQ(cell.ThemeColor(), 0);
  EXPECT_EQ(cell.TextBoxColor(), 0xFFFFFFu);
  EXPECT_EQ(cell.Alignment(), 2);
  EXPECT_EQ(cell.TextFormat(), 0x25u);

  // The spy starts after the style changes, so it counts just the subject name and the lock.
  QSignalSpy changed(&cell, &ykKBLable::PropertyChanged);
  cell.SetCaption(QStringLiteral("教室"));  // no notice for the caption
  cell.SetKmName(QStringLiteral("语文"));
  cell.SetLockkb(1);
  EXPECT_EQ(changed.count(), 2);
  EXPECT_EQ(cell.LockMark(), -1);
  PropertyBag bag;
  cell.WriteProperties(bag);
  // Theme, text box colour and alignment are missing because the style put them back to values
  // that need no saving.
  EXPECT_EQ(bag.Keys(), (QStringList{QStringLiteral("Style"), QStringLiteral("Caption"),
                                     QStringLiteral("LockKB"), QStringLiteral("KMName")}));
  ykKBLable copy;
  copy.ReadProperties(bag);
  EXPECT_EQ(copy.Style(), 3);
  EXPECT_EQ(copy.Caption(), QStringLiteral("教室"));
  EXPECT_EQ(copy.KmName(), QStringLiteral("语文"));
  EXPECT_EQ(copy.Lockkb(), 1);
}

}  // namespace
}  // namespace zu::test
