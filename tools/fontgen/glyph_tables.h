// The tables the program's font is made of, assembled from the three source fonts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bdf.h"

namespace fontgen {

struct HalfWidthEntry {
  char32_t code_point;
  std::vector<uint8_t> glyph;  // 16 bytes
};

struct JisEntry {
  uint16_t jis;
  char32_t code_point;         // 0 when CP932 gives the code no Unicode value
  std::vector<uint8_t> glyph;  // 32 bytes
};

struct CodePointEntry {
  char32_t code_point;
  uint32_t jis_index;  // index into GlyphTables::jis
};

struct GlyphTables {
  std::vector<HalfWidthEntry> half_width;  // ascending code point
  std::vector<JisEntry> jis;               // ascending JIS code
  std::vector<CodePointEntry> full_width;  // ascending code point
  std::vector<std::string> notes;          // codes left out, and why
};

// half: the JIS X 0201 8 × 16 font; kanji: the JIS X 0208 16 × 16 font; nec: a JIS X 0213
// plane 1 16 × 16 font, of which only row 13 (the NEC extension row) is taken, and only the
// codes CP932 maps to the same character as JIS X 0213 does. A code point reached from two
// JIS codes (row 13 repeats some row 2 symbols) takes the JIS X 0208 glyph.
// Throws std::runtime_error on a wrong cell size or a duplicate code.
GlyphTables BuildGlyphTables(const Font& half, const Font& kanji, const Font& nec);

}  // namespace fontgen
