// The glyph tables generated at build time from the bitmap fonts; for display/font.cpp only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace aromatics::font_table {

inline constexpr size_t kHalfWidthBytes = 16;  // 16 rows × 1 byte
inline constexpr size_t kFullWidthBytes = 32;  // 16 rows × 2 bytes

// Half-width glyphs, by ascending code point.
extern const size_t kHalfWidthCount;
extern const char32_t kHalfWidthCodePoints[];
extern const uint8_t kHalfWidthGlyphs[][kHalfWidthBytes];

// Full-width glyphs, by ascending JIS code (row byte high, cell byte low).
extern const size_t kJisCount;
extern const uint16_t kJisCodes[];
extern const uint8_t kFullWidthGlyphs[][kFullWidthBytes];

// Full-width code points, ascending, each with the index of its glyph in kFullWidthGlyphs.
extern const size_t kFullWidthCount;
extern const char32_t kFullWidthCodePoints[];
extern const uint16_t kFullWidthGlyphIndex[];

}  // namespace aromatics::font_table
