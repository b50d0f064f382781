// Kanji drawing: a JIS X 0208 glyph put on the active page in a foreground and background colour.
#include "display/font.h"
#include "display/machine.h"
#include "display/text.h"

namespace aromatics {

// Draws one 16 × 16 glyph through SetPixel, which clips it at the screen edges.
void Machine::DrawKanji(float x, float y, float jis_code, KanjiMode mode, float foreground,
                        float background) {
  Step();
  const int left = RoundToInt(x), top = RoundToInt(y), code = RoundToInt(jis_code);
  Log(OperationRecord::Kind::kDrawKanji, {left, top, code, static_cast<int>(mode)});
  const uint8_t* glyph = JisGlyph(static_cast<uint16_t>(code & 0xFFFF));
  const int fg = RoundToInt(foreground) & 7, bg = RoundToInt(background) & 7;
  for (int row = 0; row < 16; ++row) {
    // The left byte goes high, so bytes 0x80 and 0x01 light columns 0 and 15. A code without a
    // glyph gives empty rows: a plain background square in opaque mode, nothing otherwise.
    const int bits = glyph ? (glyph[row * 2] << 8) | glyph[row * 2 + 1] : 0;
    for (int col = 0; col < 16; ++col) {
      const bool on = (bits >> (15 - col)) & 1;
      if (on) {
        SetPixel(left + col, top + row, fg);
      } else if (mode == KanjiMode::kOpaque) {
        SetPixel(left + col, top + row, bg);
      }
    }
  }
  dirty_ = true;
}

}  // namespace aromatics
