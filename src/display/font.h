// The compiled-in bitmap font: 8 × 16 half-width and 16 × 16 full-width glyphs.
#pragma once

#include <cstdint>

namespace aromatics {

// 16 rows of one byte (bit 7 = leftmost pixel), or nullptr when the font has no such glyph.
const uint8_t* HalfWidthGlyph(char32_t cp);
// 16 rows of two bytes (left byte first, bit 7 = leftmost pixel), or nullptr.
const uint8_t* FullWidthGlyph(char32_t cp);
// The full-width glyph of a JIS X 0208 code (row byte high, cell byte low; row 13 holds the
// NEC extension characters), or nullptr.
const uint8_t* JisGlyph(uint16_t jis_code);

}  // namespace aromatics
