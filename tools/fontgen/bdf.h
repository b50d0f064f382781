// Reading BDF bitmap fonts into fixed-size glyph cells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fontgen {

struct Glyph {
  int encoding = -1;          // ENCODING of the glyph in the font's own character set
  std::vector<uint8_t> cell;  // cell_height rows of (cell_width / 8) bytes, bit 7 = leftmost
};

struct Font {
  int cell_width = 0;
  int cell_height = 0;
  std::vector<Glyph> glyphs;  // in file order
};

// Parses the BDF text at `path`. Every glyph is placed into a full cell of the font's
// FONTBOUNDINGBOX (whose width must be a multiple of 8), honouring each glyph's BBX offsets;
// pixels falling outside the cell are dropped. Throws std::runtime_error naming the file and
// line on malformed input.
Font ReadBdf(const std::string& path);

}  // namespace fontgen
