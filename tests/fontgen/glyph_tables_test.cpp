// The font converter: the CP932 characters of the whole fonts, the characters it gathers from
// sources, and the tables cut down to them.
#include "glyph_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "bdf.h"
#include "program_characters.h"

namespace fontgen {
namespace {

// The tables of the whole fonts, built once.
const GlyphTables& WholeTables() {
  static const GlyphTables tables = BuildGlyphTables(
      ReadBdf(AROMATICS_BDF_HALF), ReadBdf(AROMATICS_BDF_KANJI), ReadBdf(AROMATICS_BDF_NEC));
  return tables;
}

const JisEntry* ByJis(const GlyphTables& t, uint16_t jis) {
  for (const JisEntry& e : t.jis) {
    if (e.jis == jis) return &e;
  }
  return nullptr;
}

const JisEntry* ByCodePoint(const GlyphTables& t, char32_t cp) {
  for (const CodePointEntry& e : t.full_width) {
    if (e.code_point == cp) return &t.jis.at(e.jis_index);
  }
  return nullptr;
}

std::string Hex(char32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

TEST(FontConverter, CharactersWhereCp932DiffersFromJisMapToTheirCodes) {
  // The CP932 readings of the wave dash, double bar, cent, pound, not, overline, yen and
  // backslash, the full-width minus, the ideographic space and the NEC row's numbers.
  const struct {
    uint16_t jis;
    char32_t cp;
  } cases[] = {
      {0x2141, U'～'}, {0x2142, U'∥'},  {0x2171, U'￠'}, {0x2172, U'￡'}, {0x224C, U'￢'},
      {0x2131, U'￣'}, {0x216F, U'￥'}, {0x2140, U'＼'}, {0x215D, U'－'}, {0x2121, U'　'},
      {0x2D21, U'①'},  {0x2D34, U'⑳'},  {0x2D37, U'Ⅲ'},  {0x2D3E, U'Ⅹ'},  {0x4B27, U'芳'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.cp));
    const JisEntry* entry = ByCodePoint(WholeTables(), c.cp);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->jis, c.jis);
  }
  // NEC row 13 repeats ≒ of row 2; JIS X 0213 leaves that cell empty, so the row 2 glyph serves.
  ASSERT_NE(ByJis(WholeTables(), 0x2D70), nullptr);
  EXPECT_EQ(ByJis(WholeTables(), 0x2D70)->glyph, ByJis(WholeTables(), 0x2262)->glyph);
}

TEST(FontConverter, GathersTheCharactersOfASourceOutsideTheHalfWidthSet) {
  const struct {
    const char* source;
    std::u32string characters;
    std::vector<uint16_t> jis;
  } cases[] = {
      {"int main() { return 0; }\n", U"", {}},
      {"m.PutText(\"ヒントは３秒\");  // 芳\n", U"ヒントは３秒芳", {}},
      {"\"ﾝﾐｱ\" and ～", U"～", {}},  // half-width kana are always kept
      {"\" &H4B27,&H3961\"", U"", {0x4B27, 0x3961}},
      {"&H2d21 &H2D3 &HZZZZ &H7F21 &H2120 &H", U"", {0x2D21}},  // whole, valid JIS codes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    ProgramCharacters out;
    AddSourceCharacters(c.source, "x.cpp", out);
    std::u32string characters(out.code_points.begin(), out.code_points.end());
    std::u32string expected = c.characters;
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(characters == expected);
    EXPECT_EQ(std::vector<uint16_t>(out.jis_codes.begin(), out.jis_codes.end()), [&] {
      auto sorted = c.jis;
      std::sort(sorted.begin(), sorted.end());
      return sorted;
    }());
  }
  ProgramCharacters out;
  EXPECT_THROW(AddSourceCharacters("\"\xE3\x81\"", "broken.cpp", out), std::runtime_error);
}

TEST(FontConverter, FullWidthFormsOfTheHalfWidthSetAreKept) {
  ProgramCharacters out;
  AddFullWidthFormsOfHalfWidth(out);
  for (char32_t cp : U"　０９ＡＺａｚ－．＋￥￣ア゛。") {
    if (cp != 0) {
      EXPECT_EQ(out.code_points.count(cp), 1u) << Hex(cp);
    }
  }
  EXPECT_EQ(out.code_points.count(U'～'), 0u);  // '~' is the overline
}

TEST(FontConverter, KeepsOnlyTheWantedFullWidthGlyphsAndEveryHalfWidthOne) {
  ProgramCharacters wanted;
  wanted.code_points = {U'芳', U'≒', U'∑'};  // ∑ is in no font
  wanted.jis_codes = {0x3961};               // 香, drawn by its code
  const GlyphTables kept = KeepOnly(WholeTables(), wanted);
  EXPECT_EQ(kept.half_width.size(), WholeTables().half_width.size());
  // ≒ twice (row 2 and its NEC repeat), 芳 and 香.
  ASSERT_EQ(kept.jis.size(), 4u);
  for (char32_t cp : {U'芳', U'≒'}) {
    SCOPED_TRACE(Hex(cp));
    ASSERT_NE(ByCodePoint(kept, cp), nullptr);
    EXPECT_EQ(ByCodePoint(kept, cp)->glyph, ByCodePoint(WholeTables(), cp)->glyph);
    EXPECT_EQ(ByCodePoint(kept, cp)->jis, ByCodePoint(WholeTables(), cp)->jis);
  }
  ASSERT_NE(ByJis(kept, 0x3961), nullptr);
  EXPECT_EQ(ByJis(kept, 0x3961)->glyph, ByJis(WholeTables(), 0x3961)->glyph);
  EXPECT_EQ(ByCodePoint(kept, U'香'), nullptr);  // wanted by its code only
  EXPECT_EQ(ByCodePoint(kept, U'族'), nullptr);
  EXPECT_NE(std::find(kept.notes.begin(), kept.notes.end(), "U+2211 has no glyph: left out"),
            kept.notes.end());
}

}  // namespace
}  // namespace fontgen
