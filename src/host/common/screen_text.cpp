// The screen's text as a host reads it: the characters of a run of cells as UTF-8.
#include "host/common/screen_text.h"

#include <algorithm>

#include "display/text.h"

namespace aromatics {
namespace {

// Control characters would break the line structure; the program never writes them.
std::string Printable(char32_t ch) {
  if (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0)) return "?";
  return EncodeUtf8(ch);
}

}  // namespace

std::string CellsText(const ScreenView& screen, int column, int row, int count) {
  using Part = TextCell::Part;
  std::string out;
  const int end = std::min(column + count, kTextColumns);
  for (int c = std::max(column, 0); c < end; ++c) {
    const TextCell& cell = screen.CellAt(c, row);
    switch (cell.part) {
      case Part::kSingle:
        out += Printable(cell.ch);
        break;
      case Part::kLeftHalf:
        // A full-width character is written once, for its left half; its right half is skipped.
        if (c + 1 < kTextColumns && screen.CellAt(c + 1, row).part == Part::kRightHalf) {
          out += Printable(cell.ch);
          ++c;
        } else {
          out += "?";  // half of a character whose other half was overwritten
        }
        break;
      case Part::kRightHalf:
        // Reached only when the range starts on it, or when its left half is gone.
        if (c == column && c > 0 && screen.CellAt(c - 1, row).part == Part::kLeftHalf) {
          out += Printable(cell.ch);
        } else {
          out += "?";
        }
        break;
    }
  }
  return out;
}

}  // namespace aromatics
