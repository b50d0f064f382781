// Empty glyph table used until the generated one exists.
#include "display/font.h"

namespace aromatics {
const uint8_t* HalfWidthGlyph(char32_t) { return nullptr; }
const uint8_t* FullWidthGlyph(char32_t) { return nullptr; }
const uint8_t* JisGlyph(uint16_t) { return nullptr; }
}  // namespace aromatics
