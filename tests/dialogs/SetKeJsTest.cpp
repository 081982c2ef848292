/*
 * Checks the text conversions behind the lesson-period settings, clock text to minutes and back,
 * and a "|" separated record split into fields and rebuilt.
 */
#include <gtest/gtest.h>

#include "dialogs/SetKeJs.h"

namespace zu {
namespace {

// An hour and a minute part give hour * 60 + minute, so "7:75" is 420 + 75 = 495 and a third part
// is dropped. Text that does not convert comes back with ":" appended, as does "600:0", whose
// product would be 36000.
TEST(SetKeJs, TimesConvertAsTyped) {
  const struct {
    const char* typed;
    const char* field;
  } cases[] = {{"8:30", "510"},   {"08:05", "485"},   {"7:75", "495"},
               {"25:00", "1500"}, {"8", "8:"},        {"", ":"},
               {"ab", "ab:"},     {"8:30:99", "510"}, {"600:0", "600:0:"}};
  for (const auto& c : cases)
    EXPECT_EQ(TimeField(QString::fromUtf8(c.typed)), QString::fromUtf8(c.field)) << c.typed;
  EXPECT_EQ(MinutesText(QStringLiteral("480")), QStringLiteral("8:0"));
  EXPECT_EQ(MinutesText(QStringLiteral("485")), QStringLiteral("8:5"));
  EXPECT_EQ(MinutesText(QStringLiteral("615")), QStringLiteral("10:15"));
}

// The input has six fields, the first one empty. Splitting pads it to seven, so the rebuilt text
// ends in one more "|".
TEST(SetKeJs, RoundTripAddsTheSeventhField) {
  const QString in = QStringLiteral("|第一节|True|上午课|480|525");
  const QStringList f = SplitJsStr(in);
  ASSERT_EQ(f.size(), 7);
  const QString out =
      BuildJsStr(f, f[1], f[2] == QStringLiteral("True"), f[3] == QStringLiteral("上午课"),
                 MinutesText(f[4]), MinutesText(f[5]));
  EXPECT_EQ(out, in + u'|');
  // More than seven fields lose the rest; a lower-case flag reads False.
  const QStringList g = SplitJsStr(QStringLiteral("|a|true|x|1|2|z|extra"));
  EXPECT_EQ(BuildJsStr(g, g[1], g[2] == QStringLiteral("True"), g[3] == QStringLiteral("上午课"),
                       MinutesText(g[4]), MinutesText(g[5])),
            QStringLiteral("|a|False|下午课|1|2|z"));
}

}  // namespace
}  // namespace zu
