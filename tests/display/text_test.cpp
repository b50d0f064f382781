// Text conversions: full-width forms, number texts, character access, numeric values, rounding.
#include "display/text.h"

#include <gtest/gtest.h>

#include "support/text_columns.h"

namespace aromatics {
namespace {

// Checks the text helpers on tables of inputs and expected results, with no machine or screen
// involved. Each test calls its helpers directly and shares no state with the others, so their
// order does not matter. The table loops print the input on failure, because the rows have no
// names of their own.
TEST(TextConversions, ToFullWidth) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"12", "１２"},  {"0123456789", "０１２３４５６７８９"},
      {" ", "　"},     {"-", "－"},
      {"A", "Ａ"},     {"ﾝﾐ", "ンミ"},
      {"Ｃ6", "Ｃ６"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ToFullWidth(c.in), c.out) << c.in;
  EXPECT_EQ(ToFullWidth("-"), "\uFF0D");  // the full-width minus, not the long-vowel mark
}

// Zero and positive numbers carry a blank where the minus sign would stand, and a fraction has no
// zero before its point.
TEST(TextConversions, NumberText) {
  const struct {
    float x;
    const char* text;
  } cases[] = {{0, " 0"},  {5, " 5"},     {12, " 12"},      {100, " 100"},
               {-3, "-3"}, {0.5f, " .5"}, {-0.25f, "-.25"}, {19239, " 19239"}};
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.x), c.text) << c.x;
}

TEST(TextConversions, WidthsAndCharacters) {
  EXPECT_EQ(CountWideChars("ＣＨ3"), 2);
  // Two wide letters of two columns and one narrow digit: 2 * 2 + 1 = 5.
  EXPECT_EQ(TextColumns("ＣＨ3"), 5);
  EXPECT_EQ(TextColumns("ｻﾉﾒﾁ-ﾙ"), 6);
  EXPECT_EQ(CountWideChars("芳香族化合物という。"), 10);
  EXPECT_EQ(CharAt("ベンゼン", 1), "ベ");
  EXPECT_EQ(CharAt("ベンゼン", 4), "ン");
  // Positions count characters from 1, so 5 is just past the end and gives an empty string, as 0
  // does.
  EXPECT_EQ(CharAt("ベンゼン", 5), "");
  EXPECT_EQ(CharAt("ベンゼン", 0), "");
  EXPECT_EQ(CharAt("a漢b", 2), "漢");
  EXPECT_EQ(Mid(" 12", 2, 2), "12");
  EXPECT_EQ(CharCount("Ｃ6Ｈ6"), 4);
}

TEST(TextConversions, MalformedUtf8NeverReadsPastTheEnd) {
  EXPECT_EQ(DecodeUtf8("\xE3\x81").size(), 1u);  // truncated sequence
  EXPECT_EQ(DecodeUtf8("\xFF"
                       "a")
                .size(),
            2u);
  // The bytes after the lead byte are not continuation bytes, so it counts alone and both letters
  // survive.
  EXPECT_EQ(DecodeUtf8("\xE3"
                       "ab")
                .size(),
            3u);
}

// Hexadecimal text follows &H in either case: 4B27 is 19200 + 39 = 19239. Trailing letters are
// ignored.
TEST(TextConversions, TextValue) {
  const struct {
    const char* text;
    float value;
  } cases[] = {{"&H4B27", 19239}, {"&H3961", 14689}, {"&h4a2a", 18986}, {" 12", 12},
               {"5", 5},          {"0", 0},          {"", 0},           {"abc", 0},
               {"-7", -7},        {" 3.5", 3.5f},    {"12ab", 12}};
  for (const auto& c : cases) EXPECT_EQ(TextValue(c.text), c.value) << c.text;
}

// Results are also held within plus or minus 1,000,000,000, so huge floats never overflow the int.
TEST(TextConversions, RoundingHalvesAwayFromZero) {
  const struct {
    float x;
    int rounded;
  } cases[] = {{243.5f, 244},
               {243.4f, 243},
               {2.5f, 3},
               {-2.5f, -3},
               {-2.4f, -2},
               {0, 0},
               {104.717f, 105},
               {1e20f, 1'000'000'000},
               {-1e20f, -1'000'000'000}};
  for (const auto& c : cases) EXPECT_EQ(RoundToInt(c.x), c.rounded) << c.x;
}

}  // namespace
}  // namespace aromatics
