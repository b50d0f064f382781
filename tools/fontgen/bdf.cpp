// BDF parser: STARTCHAR / ENCODING / BBX / BITMAP records placed into full glyph cells.
#include "bdf.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fontgen {
namespace {

// Parses BDF text line by line into a Font, using two pieces of state: whether a character is
// open, and which BITMAP row comes next. The font box has to arrive before the first character,
// because it fixes the cell size and the origin that glyph boxes are measured against. Each glyph
// is drawn bit by bit into a zeroed cell and moved into the font at ENDCHAR. The first malformed
// line ends the parse with an exception, so no partial font is returned.
struct Box {
  int width = 0, height = 0, x = 0, y = 0;
};

[[noreturn]] void Fail(const std::string& path, int line, const std::string& what) {
  throw std::runtime_error(path + ":" + std::to_string(line) + ": " + what);
}

// Offsets may be negative, as for descenders below the baseline; only the sizes are checked.
Box ParseBox(std::istringstream& in, const std::string& path, int line) {
  Box box;
  if (!(in >> box.width >> box.height >> box.x >> box.y) || box.width < 0 || box.height < 0) {
    Fail(path, line, "bad bounding box");
  }
  return box;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Font ReadBdf(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot open " + path);

  Font font;
  Box font_box;
  bool have_font_box = false;
  int line_number = 0;
  std::string line;

  Glyph glyph;
  Box glyph_box;
  bool in_char = false;
  int bitmap_row = -1;  // >= 0 while reading BITMAP rows
  int row_bytes = 0;

  // With a font box 16 high at y = -2 and a glyph box 7 high at y = 0, glyph row 0 has height 6
  // and lands in cell row -2 + 16 - 1 - 6 = 7.
  auto set_pixel = [&](int glyph_row, int glyph_column) {
    // Baseline-relative height of this glyph row, then its row in the cell whose top is the
    // top of the font bounding box.
    const int height = glyph_box.y + glyph_box.height - 1 - glyph_row;
    const int cell_row = font_box.y + font_box.height - 1 - height;
    const int cell_column = glyph_box.x - font_box.x + glyph_column;
    if (cell_row < 0 || cell_row >= font.cell_height || cell_column < 0 ||
        cell_column >= font.cell_width) {
      return;
    }
    glyph.cell[cell_row * (font.cell_width / 8) + cell_column / 8] |=
        static_cast<uint8_t>(0x80 >> (cell_column % 8));
  };

  while (std::getline(file, line)) {
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream in(line);
    std::string keyword;
    in >> keyword;

    // Tested before the keywords: once BITMAP is seen, each line is either ENDCHAR or a row of hex
    // digits.
    if (bitmap_row >= 0) {
      if (keyword == "ENDCHAR") {
        if (bitmap_row != glyph_box.height) Fail(path, line_number, "short BITMAP");
        font.glyphs.push_back(std::move(glyph));
        glyph = Glyph();
        in_char = false;
        bitmap_row = -1;
        continue;
      }
      if (bitmap_row >= glyph_box.height) Fail(path, line_number, "too many BITMAP rows");
      // Rows are padded to whole bytes: a width of 9 needs 2 bytes, so 4 digits. This check also
      // keeps keyword[column / 4] in range; digits past the width are ignored.
      if (static_cast<int>(keyword.size()) < 2 * row_bytes) Fail(path, line_number, "short row");
      for (int column = 0; column < glyph_box.width; ++column) {
        const int digit = HexDigit(keyword[column / 4]);
        if (digit < 0) Fail(path, line_number, "bad hex digit");
        // The leftmost pixel is the digit's high bit: A (1010) sets columns 0 and 2 of its four.
        if (digit & (8 >> (column % 4))) set_pixel(bitmap_row, column);
      }
      ++bitmap_row;
      continue;
    }

    if (keyword == "FONTBOUNDINGBOX") {
      font_box = ParseBox(in, path, line_number);
      if (font_box.width == 0 || font_box.width % 8 != 0 || font_box.height == 0) {
        Fail(path, line_number, "cell width must be a positive multiple of 8");
      }
      font.cell_width = font_box.width;
      font.cell_height = font_box.height;
      have_font_box = true;
    } else if (keyword == "STARTCHAR") {
      if (!have_font_box) Fail(path, line_number, "STARTCHAR before FONTBOUNDINGBOX");
      if (in_char) Fail(path, line_number, "STARTCHAR inside a character");
      in_char = true;
      glyph = Glyph();
      glyph.cell.assign(font.cell_height * font.cell_width / 8, 0);
      // A character without its own BBX is taken to fill the font box.
      glyph_box = font_box;
    } else if (in_char && keyword == "ENCODING") {
      if (!(in >> glyph.encoding)) Fail(path, line_number, "bad ENCODING");
    } else if (in_char && keyword == "BBX") {
      glyph_box = ParseBox(in, path, line_number);
    } else if (in_char && keyword == "BITMAP") {
      bitmap_row = 0;
      row_bytes = (glyph_box.width + 7) / 8;
    } else if (keyword == "ENDCHAR") {
      Fail(path, line_number, "ENDCHAR without BITMAP");
    }
  }
  if (in_char) Fail(path, line_number, "file ends inside a character");
  if (!have_font_box) Fail(path, line_number, "no FONTBOUNDINGBOX");
  return font;
}

}  // namespace fontgen
