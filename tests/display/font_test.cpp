// The compiled-in font: every character the course shows has a glyph, JIS and Unicode agree.
#include "display/font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace aromatics {
namespace {

// The glyph as rows of '#' and '.', so a wrong mapping or misplaced bitmap shows in a failure.
std::string Picture(const uint8_t* glyph, int bytes_per_row) {
  if (glyph == nullptr) return "(no glyph)\n";
  std::string picture;
  for (int row = 0; row < 16; ++row) {
    for (int column = 0; column < 8 * bytes_per_row; ++column) {
      const uint8_t byte = glyph[row * bytes_per_row + column / 8];
      picture += (byte & (0x80 >> (column % 8))) ? '#' : '.';
    }
    picture += '\n';
  }
  return picture;
}

bool IsBlank(const uint8_t* glyph, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    if (glyph[i] != 0) return false;
  }
  return true;
}

std::string Hex(char32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

// Rows [first, last] holding any pixel; {-1, -1} for a blank glyph.
std::pair<int, int> InkRows(const uint8_t* glyph, int bytes_per_row) {
  int first = -1, last = -1;
  for (int row = 0; row < 16; ++row) {
    for (int i = 0; i < bytes_per_row; ++i) {
      if (glyph[row * bytes_per_row + i] != 0) {
        if (first < 0) first = row;
        last = row;
      }
    }
  }
  return {first, last};
}

TEST(Font, FullWidthCharactersOfTheCourseHaveGlyphs) {
  // Texts, formulae, numbering and key labels the program shows, and the dash it writes with
  // the full-width minus U+FF0D.
  constexpr std::u32string_view kCharacters =
      U"ベンゼン環を持つ有機化合物芳香族という。様々なについて、その化学式のかたちと性質学習し"
      U"理解深める練習をしてみよう☆【】（）ＹＮＣＨＯｏｍｐ－①②③④⑤Ⅲ０１２３４５６７８９"
      U"アイウエオ、。香移動答入力削除採点押下さい～∥￠￡￢￣￥＼";
  for (char32_t cp : kCharacters) {
    const uint8_t* glyph = FullWidthGlyph(cp);
    ASSERT_NE(glyph, nullptr) << Hex(cp);
    EXPECT_FALSE(IsBlank(glyph, 32)) << Hex(cp) << "\n" << Picture(glyph, 2);
  }
  EXPECT_NE(FullWidthGlyph(U'\u3000'), nullptr);           // the ideographic space: present, blank
  EXPECT_EQ(FullWidthGlyph(U'\uFF0D'), JisGlyph(0x215D));  // Shift-JIS 0x817C
}

TEST(Font, HalfWidthCharactersHaveGlyphs) {
  std::u32string characters = U"ﾝﾐｻﾉﾒﾁﾙ";
  for (char32_t cp = 0x21; cp <= 0x7E; ++cp) characters += cp;
  for (char32_t cp : characters) {
    const uint8_t* glyph = HalfWidthGlyph(cp);
    ASSERT_NE(glyph, nullptr) << Hex(cp);
    EXPECT_FALSE(IsBlank(glyph, 16)) << Hex(cp) << "\n" << Picture(glyph, 1);
  }
  // Every character the text plane treats as one column can be drawn.
  for (char32_t cp = 0x20; cp <= 0x7E; ++cp) EXPECT_NE(HalfWidthGlyph(cp), nullptr) << Hex(cp);
  for (char32_t cp = 0xFF61; cp <= 0xFF9F; ++cp) {
    EXPECT_NE(HalfWidthGlyph(cp), nullptr) << Hex(cp);
  }
}

TEST(Font, GlyphsSitInTheirCells) {
  // A bitmap placed without its offsets would move these strokes away from the cell's edges.
  const struct {
    char32_t cp;
    bool full_width;
    int first_row_at_most;  // the top stroke starts at or above this row
    int last_row_at_least;  // the bottom stroke ends at or below this row
  } cases[] = {
      {U'_', false, 16, 13},     {U'^', false, 4, -1},     {U'g', false, 16, 13},
      {U'\uFF3F', true, 16, 13}, {U'\uFFE3', true, 3, -1},
  };
  for (const auto& c : cases) {
    const uint8_t* glyph = c.full_width ? FullWidthGlyph(c.cp) : HalfWidthGlyph(c.cp);
    ASSERT_NE(glyph, nullptr) << Hex(c.cp);
    const auto [first, last] = InkRows(glyph, c.full_width ? 2 : 1);
    EXPECT_LE(first, c.first_row_at_most) << Hex(c.cp) << "\n" << Picture(glyph, 1 + c.full_width);
    EXPECT_GE(last, c.last_row_at_least) << Hex(c.cp) << "\n" << Picture(glyph, 1 + c.full_width);
  }
}

TEST(Font, JisCodesGiveTheSameGlyphsAsTheirCharacters) {
  const struct {
    uint16_t jis;
    char32_t cp;
  } cases[] = {
      {0x4B27, U'芳'}, {0x3961, U'香'}, {0x4232, U'族'}, {0x323D, U'化'}, {0x3967, U'合'},
      {0x4A2A, U'物'}, {0x2D21, U'①'},  {0x2D25, U'⑤'},  {0x2D34, U'⑳'},  {0x2D37, U'Ⅲ'},
      {0x2D3E, U'Ⅹ'},  {0x2121, U'　'}, {0x215D, U'－'},
  };
  for (const auto& c : cases) {
    const uint8_t* by_jis = JisGlyph(c.jis);
    ASSERT_NE(by_jis, nullptr) << std::hex << c.jis;
    EXPECT_EQ(by_jis, FullWidthGlyph(c.cp)) << std::hex << c.jis << "\n"
                                            << Picture(by_jis, 2) << "\n"
                                            << Picture(FullWidthGlyph(c.cp), 2);
  }
  // NEC row 13 repeats ≒ of row 2; JIS X 0213 leaves that cell empty, so the row 2 glyph serves.
  ASSERT_NE(JisGlyph(0x2D70), nullptr);
  EXPECT_EQ(0, std::memcmp(JisGlyph(0x2D70), JisGlyph(0x2262), 32));
}

TEST(Font, UnmappedCodesHaveNoGlyph) {
  for (char32_t cp : {U'\u0000', U'\u001F', U'\u007F', U'\u00A0', U'\uFF60', U'\uFFA0',
                      U'\U0001F600', U'\uE000'}) {
    EXPECT_EQ(HalfWidthGlyph(cp), nullptr) << Hex(cp);
  }
  for (char32_t cp : {U'\u0041', U'\uFF71', U'\uE000', U'\U0001F600', U'\uFFFD', U'\u2211'}) {
    EXPECT_EQ(FullWidthGlyph(cp), nullptr) << Hex(cp);
  }
  for (uint16_t jis : {0x0000, 0x2120, 0x217F, 0x2D3F, 0x7F21, 0x7521, 0xFFFF}) {
    EXPECT_EQ(JisGlyph(jis), nullptr) << std::hex << jis;
  }
}

}  // namespace
}  // namespace aromatics
