// Glyph look-up in the compiled-in font tables (binary search by code point or JIS code).
#include "display/font.h"

#include <algorithm>

#include "display/font_internal.h"

namespace aromatics {
namespace {

// Index of `key` in the ascending array `keys` of `count` entries, or -1.
template <typename Key>
ptrdiff_t Find(const Key* keys, size_t count, Key key) {
  const Key* end = keys + count;
  const Key* found = std::lower_bound(keys, end, key);
  return found != end && *found == key ? found - keys : -1;
}

}  // namespace

const uint8_t* HalfWidthGlyph(char32_t cp) {
  using namespace font_table;
  const ptrdiff_t index = Find(kHalfWidthCodePoints, kHalfWidthCount, cp);
  return index < 0 ? nullptr : kHalfWidthGlyphs[index];
}

const uint8_t* FullWidthGlyph(char32_t cp) {
  using namespace font_table;
  const ptrdiff_t index = Find(kFullWidthCodePoints, kFullWidthCount, cp);
  return index < 0 ? nullptr : kFullWidthGlyphs[kFullWidthGlyphIndex[index]];
}

const uint8_t* JisGlyph(uint16_t jis_code) {
  using namespace font_table;
  const ptrdiff_t index = Find(kJisCodes, kJisCount, jis_code);
  return index < 0 ? nullptr : kFullWidthGlyphs[index];
}

}  // namespace aromatics
