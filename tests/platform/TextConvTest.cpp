/*
 * Checks how the conv helpers read numbers and flags out of text, round them, and trim, cut, join
 * and search strings. Val, ValZero and the Int16OfText pair are the lenient readers: they take
 * what number the text begins with and otherwise give 0. ToInt16 and ToBool are strict and return
 * an empty optional when the input doesn't convert. Several tests walk a table of inputs and
 * expected results and print the input on a mismatch, and the tests share no state, so a row can
 * be added without touching the rest.
 */
#include "platform/TextConv.h"

#include <gtest/gtest.h>

using namespace conv;

namespace {

struct ValCase {
  const char* text;
  double value;
};

TEST(TextConv, ValReadsTheLeadingNumber) {
  // Spaces, tabs and line breaks are skipped even between digits, so " 1 2 3" reads as 123. D
  // works as an exponent mark like e: "2D2" is 2 * 10^2 = 200. An exponent without digits is
  // dropped, so "1e" stays 1. Reading stops at a comma, a second point or a full-width digit.
  const ValCase cases[] = {
      {"", 0},         {"12", 12},       {"12abc", 12},   {" 1 2 3", 123},
      {"\t4\n5", 45},  {"-7", -7},       {"+7", 7},       {".5", 0.5},
      {"1.5.3", 1.5},  {"1e3", 1000},    {"2D2", 200},    {"1e", 1},
      {"1e+2x", 100},  {"&HFF", 255},    {"&o17", 15},    {"&H", 0},
      {"abc", 0},      {"-", 0},         {"1,000", 1},    {"３", 0},
      {"12节", 12},    {"0.25", 0.25},   {"-.5", -0.5},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.value) << c.text;
}

// The results are those of reading the text with a "0" put in front: ".5" becomes "0.5", while the
// sign in "0-5" ends the number after the zero.
TEST(TextConv, ValZeroDropsLeadingSigns) {
  EXPECT_EQ(ValZero(QStringLiteral("5")), 5);
  EXPECT_EQ(ValZero(QStringLiteral("-5")), 0);  // "0-5"
  EXPECT_EQ(ValZero(QStringLiteral("")), 0);
  EXPECT_EQ(ValZero(QStringLiteral(".5")), 0.5);
  EXPECT_EQ(ValZero(QStringLiteral("x")), 0);
}

TEST(TextConv, ToInt16RoundsHalfToEvenAndFailsOutsideTheRange) {
  const struct {
    double in;
    std::optional<qint16> out;
  } cases[] = {
      {0.5, 0},          {1.5, 2},          {2.5, 2},        {-2.5, -2},
      {-3.5, -4},        {2.4999, 2},       {32767, 32767},  {32767.4, 32767},
      {32767.5, std::nullopt},               {-32768, -32768},
      {-32768.5, -32768}, {-32768.51, std::nullopt},          {1e9, std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ToInt16(c.in), c.out) << c.in;
}

// Blanks around the number are accepted, trailing letters are not. Text is rounded like a double,
// so "2.5" gives 2.
TEST(TextConv, ToInt16OfTextNeedsAWholeNumber) {
  const struct {
    const char* in;
    std::optional<qint16> out;
  } cases[] = {
      {"12", 12},    {" 12 ", 12},  {"-3", -3},          {"2.5", 2},
      {"1e2", 100},  {"&H10", 16},  {"", std::nullopt},  {"12a", std::nullopt},
      {"abc", std::nullopt},        {"40000", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ToInt16(QString::fromUtf8(c.in)), c.out) << c.in;
}

TEST(TextConv, Int16OfTextIsLenient) {
  EXPECT_EQ(Int16OfText(QStringLiteral("7")), 7);
  EXPECT_EQ(Int16OfText(QStringLiteral("")), 0);
  EXPECT_EQ(Int16OfText(QStringLiteral("7班")), 7);
  // Too large a number is clamped to the top of the range, where ToInt16 would return nothing.
  EXPECT_EQ(Int16OfText(QStringLiteral("99999")), 32767);
  EXPECT_EQ(Int32OfText(QStringLiteral("480")), 480);
  EXPECT_EQ(Int32OfText(QStringLiteral("99999")), 99999);
}

TEST(TextConv, ToBool) {
  EXPECT_EQ(ToBool(QStringLiteral("True")), true);
  EXPECT_EQ(ToBool(QStringLiteral("TRUE")), true);
  EXPECT_EQ(ToBool(QStringLiteral("false")), false);
  EXPECT_EQ(ToBool(QStringLiteral("-1")), true);
  EXPECT_EQ(ToBool(QStringLiteral("2")), true);
  EXPECT_EQ(ToBool(QStringLiteral("0")), false);
  // Text that is neither the word true or false nor a number has no answer, which differs from
  // false.
  EXPECT_EQ(ToBool(QStringLiteral("是")), std::nullopt);
  EXPECT_EQ(ToBool(QStringLiteral("")), std::nullopt);
  // True is written as -1, which ToBool reads back as true.
  EXPECT_EQ(Flag(true), -1);
  EXPECT_EQ(Flag(false), 0);
}

TEST(TextConv, TrimRemovesOnlyAsciiBlanks) {
  EXPECT_EQ(Trim(QStringLiteral("  语文 ")), QStringLiteral("语文"));
  // A tab stays, and so does the ideographic space U+3000 below; the plain space is what gets cut.
  EXPECT_EQ(Trim(QStringLiteral("\t语文\t")), QStringLiteral("\t语文\t"));
  EXPECT_EQ(Trim(QStringLiteral("\u3000语文")), QStringLiteral("\u3000语文"));
  EXPECT_EQ(LTrim(QStringLiteral("  a ")), QStringLiteral("a "));
  EXPECT_EQ(RTrim(QStringLiteral("  a ")), QStringLiteral("  a"));
  EXPECT_EQ(Trim(QStringLiteral("   ")), QString());
}

TEST(TextConv, SplitAndJoinKeepEmptyEntriesButNotAnEmptyText) {
  const QString bar = QStringLiteral("|");
  // Empty text gives no entries at all, not one empty entry, whereas a lone separator gives two.
  EXPECT_TRUE(Split(QString(), bar).isEmpty());
  EXPECT_EQ(Split(QStringLiteral("a"), bar), QStringList{QStringLiteral("a")});
  EXPECT_EQ(Split(QStringLiteral("a||b"), bar).size(), 3);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(Split(QStringLiteral("|"), bar), (QStringList{QString(), QString()}));
  EXPECT_EQ(Split(QStringLiteral("1,0,1"), QStringLiteral(",")).size(), 3);
  EXPECT_EQ(Join({}, bar), QString());
  EXPECT_EQ(Join({QString(), QString()}, bar), QStringLiteral("|"));
  const QString round = QStringLiteral("语文||数学|");
  EXPECT_EQ(Join(Split(round, bar), bar), round);
}

TEST(TextConv, CharacterOperations) {
  const QString s = QStringLiteral("初一1班");
  EXPECT_EQ(Left(s, 2), QStringLiteral("初一"));
  EXPECT_EQ(Left(s, 0), QString());
  EXPECT_EQ(Left(s, 99), s);
  EXPECT_EQ(Right(s, 1), QStringLiteral("班"));
  EXPECT_EQ(Right(s, 99), s);
  // Positions count from 1, so Mid from 3 starts at the third character. Lengths and starts past
  // the end are cut to what is there.
  EXPECT_EQ(Mid(s, 3), QStringLiteral("1班"));
  EXPECT_EQ(Mid(s, 3, 1), QStringLiteral("1"));
  EXPECT_EQ(Mid(s, 9), QString());
  EXPECT_EQ(InStr(s, QStringLiteral("班")), 4);
  // 0 means not found, which is free for that because the first position is 1.
  EXPECT_EQ(InStr(s, QStringLiteral("级")), 0);
  // The start position is itself searched: from 2 the bar at 2 is found, from 3 the next one at 4.
  EXPECT_EQ(InStr(2, QStringLiteral("a|b|c"), QStringLiteral("|")), 2);
  EXPECT_EQ(InStr(3, QStringLiteral("a|b|c"), QStringLiteral("|")), 4);
}

TEST(TextConv, NumberText) {
  EXPECT_EQ(NumberText(3), QStringLiteral("3"));
  EXPECT_EQ(NumberText(-12), QStringLiteral("-12"));
  EXPECT_EQ(NumberText(2.5), QStringLiteral("2.5"));
}

// Up to five names are listed in full. From the sixth on, the first five are followed by the total
// and the unit.
TEST(TextConv, FewNamesShowsAFewAndTheCount) {
  const struct {
    QStringList names;
    const char* unit;
    const char* shown;
  } cases[] = {
      {{}, "个", ""},
      {{"甲"}, "个", "甲"},
      {{"甲", "乙", "丙", "丁", "戊"}, "个", "甲、乙、丙、丁、戊"},
      {{"甲", "乙", "丙", "丁", "戊", "己"}, "位", "甲、乙、丙、丁、戊等6位"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(conv::FewNames(c.names, QString::fromUtf8(c.unit)), QString::fromUtf8(c.shown));
  QStringList many;
  for (int i = 0; i < 8000; ++i) many.append(QString::number(i));
  EXPECT_EQ(conv::FewNames(many), QStringLiteral("0、1、2、3、4等8000个"));
}

}  // namespace
