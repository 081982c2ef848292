/*
 * Checks how a splitter shares its length between two children and a separator bar. Sizes and drag
 * points are in twips, 15 to the pixel, while the children's own geometry is in pixels. The tests
 * set the first child's size, drag the bar or resize the widget, then read both shares back; the
 * second child gets what the first and the bar leave over. The default bar of 45 and the default
 * minimums of 90 run through the arithmetic.
 */
#include "widgets/Resizer.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

namespace zu {
namespace {

// A borderless side-by-side splitter of 400 × 300 pixels (6000 × 4500 twips)
// holding two plain children.
class ResizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    r = std::make_unique<Resizer>();
    // Without a border the inner width is the full 400 * 15 = 6000 twips that the sums below count
    // on.
    r->SetBorderStyle(0);
    a = new QWidget;
    b = new QWidget;
    r->AddControl(a);
    r->AddControl(b);
    r->resize(400, 300);
    r->show();
  }
  int W() const { return r->InnerWidth(); }

  std::unique_ptr<Resizer> r;
  QWidget* a = nullptr;
  QWidget* b = nullptr;
};

TEST_F(ResizerTest, KeepControl2SizeGivesTheFirstTheRestOnlyWhenItFits) {
  // A known starting size, so the refused call can be seen to leave the layout alone.
  r->SetControl1Size(1000);
  EXPECT_FALSE(r->KeepControl2Size(4000, 2000));  // 2000 + 45 + 4000 > 6000
  EXPECT_EQ(r->Control1Size(), 1000);
  EXPECT_TRUE(r->KeepControl2Size(3000, 2000));
  // 6000 - 45 - 3000 = 2955, which is above the 2000 demanded for the first child.
  EXPECT_EQ(r->Control1Size(), 2955);
  EXPECT_EQ(r->ControlRect(2).width(), 3000);
}

TEST_F(ResizerTest, Control1SizeGivesTheTreeItsWidthAndThePaneTheRest) {
  ASSERT_EQ(W(), 6000);
  r->SetControl1Size(2200);
  EXPECT_EQ(r->ControlRect(1).width(), 2200);
  EXPECT_EQ(r->ControlRect(2).x(), 2245);
  EXPECT_EQ(r->ControlRect(2).width(), 6000 - 2245);
  EXPECT_EQ(r->Control1Size(), 2200);
  // Pixels follow the twips: the tree is about 147 pixels wide.
  EXPECT_EQ(a->width(), 147);
  // Rounding must not leave a gap at the right edge.
  EXPECT_EQ(b->x() + b->width(), 400);
}

TEST_F(ResizerTest, Control2SizeTakesTheSeparatorOutOfTheSecondChild) {
  r->SetControl2Size(3000);
  // The first child gets 6000 - 3000, and the bar then comes out of the second one's share.
  // Reading the size back therefore gives 2955, unlike KeepControl2Size, which delivers the full
  // 3000.
  EXPECT_EQ(r->Control1Size(), 3000);
  EXPECT_EQ(r->Control2Size(), 3000 - 45);
}

TEST_F(ResizerTest, DragStopsAtTheMinimumOfEitherChild) {
  r->SetControl1Size(2200);
  // The bar covers 2200 to 2245, so 2220 grabs it. After the first drag it lies at 90 to 135,
  // which is why the next one starts at 100.
  r->BeginDrag(QPoint(2220, 100));
  r->DragTo(QPoint(-5000, 100));
  EXPECT_EQ(r->Control1Size(), 90);
  EXPECT_EQ(r->ControlRect(2).x(), 135);
  EXPECT_EQ(r->Control2Size(), 6000 - 135);

  r->BeginDrag(QPoint(100, 100));
  r->DragTo(QPoint(99999, 100));
  EXPECT_EQ(r->Control2Size(), 90);
  EXPECT_EQ(r->Control1Size(), 6000 - 45 - 90);
}

TEST_F(ResizerTest, NarrowingKeepsTheFirstChildUntilTheSecondReachesItsMinimum) {
  r->SetControl1Size(2200);
  r->resize(300, 300);  // 4500 twips
  EXPECT_EQ(r->Control1Size(), 2200);
  EXPECT_EQ(r->Control2Size(), 4500 - 2245);
  r->resize(150, 300);  // 2250 twips: the pane would fall below 90
  // Keeping 2200 would leave the second child 2250 - 2245 = 5 twips, so the first gives way and
  // drops to 2115.
  EXPECT_EQ(r->Control1Size(), 2250 - 45 - 90);
  EXPECT_EQ(r->Control2Size(), 90);
}

TEST_F(ResizerTest, TooSmallForBothMinimums) {
  r->SetControl1Size(2200);
  r->resize(10, 300);  // 150 twips < 90 + 45 + 90
  // A first child above its minimum is cut so the second gets its minimum.
  EXPECT_EQ(r->Control2Size(), 90);
  // The first child ends up at 15, below its own minimum.
  EXPECT_EQ(r->Control1Size(), 150 - 45 - 90);
  // A first child below its minimum gets it, the second what is left.
  r->BeginDrag(QPoint(0, 0));
  r->SetControl1Size(30);
  EXPECT_EQ(r->Control1Size(), 90);
  EXPECT_EQ(r->ControlRect(2).x(), 135);
  // At the same width the shares are now reversed: 30 is raised to 90, and 150 - 135 leaves 15.
  // The outcome depends on the size the first child had before.
  EXPECT_EQ(r->Control2Size(), 15);
}

TEST_F(ResizerTest, OutOfRangeSettingsAreIgnored) {
  r->SetSeparatorSize(14);
  // A refused value leaves the old setting standing; it is not raised to the lowest allowed 15.
  EXPECT_EQ(r->SeparatorSize(), 45);
  r->SetSeparatorSize(15);
  EXPECT_EQ(r->SeparatorSize(), 15);
  r->SetMinControlSize1(89);
  EXPECT_EQ(r->MinControlSize1(), 90);
  r->SetMinControlSize1(90);
  EXPECT_EQ(r->MinControlSize1(), 90);
  r->SetMinControlSize2(600);
  EXPECT_EQ(r->MinControlSize2(), 600);
}

TEST_F(ResizerTest, HidingAChildGivesTheOtherEverything) {
  r->SetControl1Size(2200);
  r->SetControl1Visible(false);
  EXPECT_TRUE(a->isHidden());
  EXPECT_EQ(b->geometry(), QRect(0, 0, 400, 300));
  // Both flags off: the other one comes back on.
  r->SetControl2Visible(false);
  EXPECT_TRUE(r->Control1Visible());
  EXPECT_FALSE(r->Control2Visible());
  EXPECT_TRUE(b->isHidden());
  EXPECT_EQ(a->geometry(), QRect(0, 0, 400, 300));
  // Both on again: equal halves.
  r->SetControl2Visible(true);
  EXPECT_FALSE(a->isHidden());
  EXPECT_FALSE(b->isHidden());
  // The earlier 2200 is not restored. 5955 / 2 is cut to 2977, and the odd twip goes to the second
  // child, which gets 2978.
  EXPECT_EQ(r->Control1Size(), (6000 - 45) / 2);
  EXPECT_EQ(r->Control2Size(), 6000 - (6000 - 45) / 2 - 45);
}

TEST_F(ResizerTest, InvertPutsTheSecondPlacedChildFirstWithItsMinimum) {
  r->SetMinControlSize2(300);  // b's minimum
  r->SetInvertControls(true);
  // A minimum belongs to the child, not to the position, so b takes its 300 along to the first
  // place.
  EXPECT_EQ(r->MinControlSize1(), 300);
  EXPECT_EQ(r->MinControlSize2(), 90);
  r->SetControl1Size(1500);
  EXPECT_EQ(b->x(), 0);
  EXPECT_EQ(b->width(), 100);
  // Adding 7 before dividing by 15 rounds to the nearest pixel; here 1552 / 15 gives 103.
  EXPECT_EQ(a->x(), (1500 + 45 + 7) / 15);
}

TEST_F(ResizerTest, StackedSplitsHeights) {
  // Orientation 0 puts the children one above the other: both keep the full 6000 width and share
  // the 4500 of height.
  r->SetOrientation(0);
  r->SetControl1Size(1500);
  EXPECT_EQ(r->ControlRect(1), QRect(0, 0, 6000, 1500));
  EXPECT_EQ(r->ControlRect(2), QRect(0, 1545, 6000, 4500 - 1545));
}

TEST(Resizer, OneChildIsNeitherLaidOutNorDragged) {
  Resizer r;
  auto* only = new QWidget;
  only->setGeometry(5, 5, 50, 50);
  r.AddControl(only);
  r.resize(400, 300);
  r.show();
  // With one child there is no bar to move, so sizing and dragging must leave its geometry as it
  // was set.
  r.SetControl1Size(2200);
  r.BeginDrag(QPoint(800, 0));
  r.DragTo(QPoint(3000, 0));
  EXPECT_EQ(only->geometry(), QRect(5, 5, 50, 50));
}

}  // namespace
}  // namespace zu
