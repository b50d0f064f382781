// Assembly of the half-width, JIS and full-width glyph tables from the parsed fonts.
#include "glyph_tables.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "jis.h"

namespace fontgen {
namespace {

// Merges the three fonts through ordered maps, which both catch duplicate codes and give the
// tables their ascending order. JIS glyphs are gathered by JIS code first, row 13 gaps are then
// filled from glyphs already gathered, and only after that is the code point index built, since it
// stores positions in the finished JIS table. Codes that cannot be used as expected leave a note,
// while a duplicate within a source font throws. The row byte 0x2D is row 13 because rows are
// numbered from 0x20: 0x2D - 0x20 = 13.
constexpr int kNecRow = 0x2D;

void RequireCell(const Font& font, int width, int height, const char* what) {
  if (font.cell_width != width || font.cell_height != height) {
    throw std::runtime_error(std::string(what) + " font has " + std::to_string(font.cell_width) +
                             " x " + std::to_string(font.cell_height) + " cells, expected " +
                             std::to_string(width) + " x " + std::to_string(height));
  }
}

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

}  // namespace

GlyphTables BuildGlyphTables(const Font& half, const Font& kanji, const Font& nec) {
  RequireCell(half, 8, 16, "half-width");
  RequireCell(kanji, 16, 16, "JIS X 0208");
  RequireCell(nec, 16, 16, "JIS X 0213");

  GlyphTables tables;

  // Points into half.glyphs, which outlives the map, so cells are copied only once, into the
  // table.
  std::map<char32_t, const Glyph*> half_by_code_point;
  for (const Glyph& glyph : half.glyphs) {
    const char32_t code_point = HalfWidthCodePoint(glyph.encoding);
    // Glyphs outside the JIS X 0201 ranges are skipped, including those whose encoding stayed at
    // -1.
    if (code_point == 0) continue;
    if (!half_by_code_point.emplace(code_point, &glyph).second) {
      throw std::runtime_error("half-width font repeats code " + Hex(glyph.encoding, 2));
    }
  }
  for (const auto& [code_point, glyph] : half_by_code_point) {
    tables.half_width.push_back({code_point, glyph->cell});
  }

  CharsetDecoder cp932("CP932");
  CharsetDecoder jisx0213("EUC-JISX0213");
  std::map<uint16_t, JisEntry> by_jis;
  // Callers must have passed the encoding through IsJisCode, or the cast to 16 bits could fold two
  // codes into one.
  auto add = [&](const Glyph& glyph, char32_t code_point, const char* font_name) {
    const auto jis = static_cast<uint16_t>(glyph.encoding);
    if (!by_jis.emplace(jis, JisEntry{jis, code_point, glyph.cell}).second) {
      throw std::runtime_error(std::string(font_name) + " font repeats JIS code " + Hex(jis, 4));
    }
  };

  for (const Glyph& glyph : kanji.glyphs) {
    // Row 13 of this font is skipped so that its glyphs cannot collide with those added from the
    // nec font below.
    if (!IsJisCode(glyph.encoding) || (glyph.encoding >> 8) == kNecRow) continue;
    const char32_t code_point = cp932.Decode(JisToShiftJis(static_cast<uint16_t>(glyph.encoding)));
    // The entry is still added with code point 0, which the later steps treat as having no
    // character.
    if (code_point == 0) {
      tables.notes.push_back("JIS " + Hex(glyph.encoding, 4) +
                             " has no CP932 character: JisGlyph only");
    }
    add(glyph, code_point, "JIS X 0208");
  }

  for (const Glyph& glyph : nec.glyphs) {
    if (!IsJisCode(glyph.encoding) || (glyph.encoding >> 8) != kNecRow) continue;
    const auto jis = static_cast<uint16_t>(glyph.encoding);
    const char32_t code_point = cp932.Decode(JisToShiftJis(jis));
    if (code_point == 0) {
      tables.notes.push_back("JIS " + Hex(jis, 4) + " is not in the NEC row: left out");
      continue;
    }
    // EUC is the JIS code with the top bit of both bytes set: 0x2D70 becomes AD F0. The cast drops
    // the row bits from the second byte.
    const std::string euc{static_cast<char>(0x80 | (jis >> 8)), static_cast<char>(0x80 | jis)};
    const char32_t x0213 = jisx0213.Decode(euc);
    if (x0213 != code_point) {
      tables.notes.push_back("JIS " + Hex(jis, 4) + " is U+" + Hex(code_point, 4) +
                             " in CP932 but U+" + Hex(x0213, 4) + " in the font: left out");
      continue;
    }
    add(glyph, code_point, "JIS X 0213");
  }

  // JIS X 0213 leaves empty the row 13 cells where NEC repeated row 2 symbols (≒ ≡ ∫ √ ⊥ ∠ ∵
  // ∩ ∪); they take the JIS X 0208 glyph of the same character.
  std::map<char32_t, uint16_t> jis_x0208_of;
  for (const auto& [jis, entry] : by_jis) {
    // emplace keeps the first entry, so the lowest JIS code supplies the glyph if a character
    // occurs twice.
    if ((jis >> 8) != kNecRow && entry.code_point != 0) jis_x0208_of.emplace(entry.code_point, jis);
  }
  for (int cell = 0x21; cell <= 0x7E; ++cell) {
    const auto jis = static_cast<uint16_t>(kNecRow << 8 | cell);
    // A code that already has its own glyph keeps it; only gaps are filled.
    if (by_jis.count(jis) != 0) continue;
    const char32_t code_point = cp932.Decode(JisToShiftJis(jis));
    if (code_point == 0) continue;
    const auto same = jis_x0208_of.find(code_point);
    if (same == jis_x0208_of.end()) {
      tables.notes.push_back("JIS " + Hex(jis, 4) + " (U+" + Hex(code_point, 4) +
                             ") has no glyph in any font: left out");
      continue;
    }
    // For example, 0x2D70 and 0x2262 are both U+2252, so 0x2D70 gets a copy of the glyph at
    // 0x2262. The lookup cannot fail, as jis_x0208_of was filled from by_jis and nothing is
    // erased.
    by_jis.emplace(jis, JisEntry{jis, code_point, by_jis.at(same->second).glyph});
  }

  for (const auto& item : by_jis) tables.jis.push_back(item.second);

  // JIS X 0208 first, so that the row 13 repeats of row 2 symbols find their slot taken.
  std::map<char32_t, uint32_t> by_code_point;
  for (bool nec_row : {false, true}) {
    for (uint32_t index = 0; index < tables.jis.size(); ++index) {
      const JisEntry& entry = tables.jis[index];
      // Each pass takes one side of the row 13 split, so every entry with a character is visited
      // once.
      if (((entry.jis >> 8) == kNecRow) != nec_row || entry.code_point == 0) continue;
      const auto [it, inserted] = by_code_point.emplace(entry.code_point, index);
      if (inserted) continue;
      const std::string clash = "JIS " + Hex(tables.jis[it->second].jis, 4) + " and " +
                                Hex(entry.jis, 4) + " both map to U+" + Hex(entry.code_point, 4);
      if (!nec_row) throw std::runtime_error(clash);  // two JIS X 0208 codes: broken mapping
      tables.notes.push_back(clash + ": the first one's glyph is used");
    }
  }
  for (const auto& [code_point, index] : by_code_point) {
    tables.full_width.push_back({code_point, index});
  }
  return tables;
}

}  // namespace fontgen
