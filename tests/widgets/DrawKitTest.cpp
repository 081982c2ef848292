// The drawing kit's arithmetic: rounding, colours and gradient rows.

#include <gtest/gtest.h>

#include "widgets/DrawKit.h"

namespace zu::draw {
namespace {

TEST(DrawKitTest, NearestRoundsHalvesToEven) {
  const struct {
    double x;
    int expected;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {127.5, 128}};
  for (const auto& c : cases) EXPECT_EQ(Nearest(c.x), c.expected) << c.x;
}

TEST(DrawKitTest, ChannelsAndBlend) {
  EXPECT_EQ(Red(0x123456), 0x56);
  EXPECT_EQ(Green(0x123456), 0x34);
  EXPECT_EQ(Blue(0x123456), 0x12);
  EXPECT_EQ(Rgb(0x56, 0x34, 0x12), 0x123456u);
  EXPECT_EQ(Color(0x0000FF), QColor(255, 0, 0));
  EXPECT_EQ(Color(0xC0B0B0B0), QColor(0xB0, 0xB0, 0xB0));  // high byte ignored
  EXPECT_EQ(Blend(0, 0xFFFFFF), 0x808080u);                // 127.5 to even
  EXPECT_EQ(Blend(0x000001, 0x000002), 0x000002u);         // 1.5 to even
  EXPECT_EQ(TranslateColor(0x123456), 0x123456u);
  EXPECT_EQ(TranslateColor(0x800000FF) & 0xFFFFFF, 0xFFFFFFu);  // unknown: white
}

TEST(DrawKitTest, GradientRowsRunFromTopToBottomColour) {
  const QList<Bgr> rows = GradientRows(0x000000, 0x0A0A0A, 4);
  // 2.5 and 7.5 go to even.
  EXPECT_EQ(rows, (QList<Bgr>{0x000000, 0x020202, 0x050505, 0x080808, 0x0A0A0A}));
  EXPECT_EQ(GradientRows(0x123456, 0x654321, 0), QList<Bgr>{0x123456});
  EXPECT_TRUE(GradientRows(0x123456, 0x654321, -1).isEmpty());
  // Single-precision steps; 255 - 22 × 153 / 44 = 178.5 goes to even.
  EXPECT_EQ(Red(GradientRows(0xFFFFFF, 0x66FF66, 44, true)[22]), 178);
  EXPECT_EQ(GradientRows(0xFFFFFF, 0x66FF66, 44, true).last(), 0x66FF66u);
}

}  // namespace
}  // namespace zu::draw
