// The compiled-in font: every character the program can show has a glyph, JIS and Unicode agree.
#include "display/font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "display/text.h"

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
      U"アイウエオ、。香移動答入力削除採点押下さい￣￥";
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
      {0x4B27, U'芳'}, {0x3961, U'香'}, {0x4232, U'族'}, {0x323D, U'化'},
      {0x3967, U'合'}, {0x4A2A, U'物'}, {0x2D21, U'①'},  {0x2D25, U'⑤'},
      {0x2D37, U'Ⅲ'},  {0x2121, U'　'}, {0x215D, U'－'},
  };
  for (const auto& c : cases) {
    const uint8_t* by_jis = JisGlyph(c.jis);
    ASSERT_NE(by_jis, nullptr) << std::hex << c.jis;
    EXPECT_EQ(by_jis, FullWidthGlyph(c.cp)) << std::hex << c.jis << "\n"
                                            << Picture(by_jis, 2) << "\n"
                                            << Picture(FullWidthGlyph(c.cp), 2);
  }
}

// Every file of the program's core, read whole: what the machine's screen can show comes from
// there. (The hosts' own texts, their messages and key legends, are never drawn with the font.)
std::vector<std::pair<std::string, std::string>> CoreSources() {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, std::string>> sources;
  for (const char* folder :
       {"display", "state", "content", "flow", "exercise", "opening", "shell"}) {
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(AROMATICS_SOURCE_DIR) / "src" / folder)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      sources.emplace_back(entry.path().string(), text.str());
    }
  }
  return sources;
}

// The string literals of C++ source text (comments left out), escapes as written.
std::vector<std::string> StringLiterals(const std::string& text) {
  std::vector<std::string> literals;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "//") == 0) {
      i = text.find('\n', i);
      if (i == std::string::npos) break;
    } else if (text.compare(i, 2, "/*") == 0) {
      i = text.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
    } else if (text.compare(i, 2, "R\"") == 0) {
      const size_t open = text.find('(', i);
      std::string close(1, ')');
      close.append(text, i + 2, open - i - 2);
      close += '"';
      const size_t end = text.find(close, open);
      literals.push_back(text.substr(open + 1, end - open - 1));
      i = end + close.size() - 1;
    } else if (text[i] == '"' || text[i] == '\'') {
      const char quote = text[i];
      size_t end = i + 1;
      while (end < text.size() && text[end] != quote) end += text[end] == '\\' ? 2 : 1;
      if (quote == '"') literals.push_back(text.substr(i + 1, end - i - 1));
      i = end;
    }
  }
  return literals;
}

TEST(Font, StringLiteralsAreFoundOutsideComments) {
  const std::string source =
      "// \"not\" 'this'\n/* \"nor\" */ f(\"a\\\"b\", 'c', '\"', R\"x(r\"(q)x\"); // "
      "\"no\"\n\"end\"";
  EXPECT_EQ(StringLiterals(source), (std::vector<std::string>{"a\\\"b", "r\"(q", "end"}));
}

// The table holds only what the program can show; a character that one of the program's texts
// uses and the table lacks would be drawn as nothing.
TEST(Font, EveryCharacterOfTheProgramsTextsHasAGlyph) {
  const auto sources = CoreSources();
  ASSERT_GT(sources.size(), 40u);
  size_t characters = 0;
  for (const auto& [name, text] : sources) {
    for (const std::string& literal : StringLiterals(text)) {
      for (char32_t cp : DecodeUtf8(literal)) {
        if (cp < 0x20 || cp == 0x7F) continue;
        ++characters;
        const uint8_t* glyph = IsHalfWidth(cp) ? HalfWidthGlyph(cp) : FullWidthGlyph(cp);
        EXPECT_NE(glyph, nullptr) << name << ": " << Hex(cp) << " in \"" << literal << "\"";
      }
    }
  }
  EXPECT_GT(characters, 1000u);
  // The conversions give the full-width form of any half-width character.
  std::string half_width;
  for (char32_t cp = 0x20; cp <= 0x7E; ++cp) half_width += EncodeUtf8(cp);
  for (char32_t cp = 0xFF61; cp <= 0xFF9F; ++cp) half_width += EncodeUtf8(cp);
  for (char32_t cp : DecodeUtf8(ToFullWidth(half_width))) {
    // No font has the full-width quotation marks; no text of the program converts one.
    if (cp == U'＂' || cp == U'＇') continue;
    EXPECT_NE(FullWidthGlyph(cp), nullptr) << Hex(cp);
  }
}

}  // namespace
}  // namespace aromatics
