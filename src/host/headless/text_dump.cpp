// The text plane as text: rows of characters, the attribute grid and the cursor line.
#include "host/headless/text_dump.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "display/text.h"

namespace aromatics {
namespace {

// Control characters would break the line structure; the program never writes them.
std::string Printable(char32_t ch) {
  if (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0)) return "?";
  return EncodeUtf8(ch);
}

}  // namespace

std::string CellsText(const Machine& m, int column, int row, int count) {
  using Part = TextCell::Part;
  std::string out;
  const int end = std::min(column + count, kTextColumns);
  for (int c = std::max(column, 0); c < end; ++c) {
    const TextCell& cell = m.CellAt(c, row);
    switch (cell.part) {
      case Part::kSingle:
        out += Printable(cell.ch);
        break;
      case Part::kLeftHalf:
        // A full-width character is written once, for its left half; its right half is skipped.
        if (c + 1 < kTextColumns && m.CellAt(c + 1, row).part == Part::kRightHalf) {
          out += Printable(cell.ch);
          ++c;
        } else {
          out += "?";  // half of a character whose other half was overwritten
        }
        break;
      case Part::kRightHalf:
        // Reached only when the range starts on it, or when its left half is gone.
        if (c == column && c > 0 && m.CellAt(c - 1, row).part == Part::kLeftHalf) {
          out += Printable(cell.ch);
        } else {
          out += "?";
        }
        break;
    }
  }
  return out;
}

std::string TextDump(const Machine& m) {
  std::string out;
  out.reserve(static_cast<size_t>(kTextRows) * (kTextColumns * 4 + 1) * 2);
  for (int row = 0; row < kTextRows; ++row) {
    out += CellsText(m, 0, row, kTextColumns);
    out += '\n';
  }
  out += "attributes\n";
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  for (int row = 0; row < kTextRows; ++row) {
    for (int c = 0; c < kTextColumns; ++c) {
      const uint8_t a = m.CellAt(c, row).attribute;
      if (c > 0) out += ' ';
      out += kHexDigits[a >> 4];
      out += kHexDigits[a & 15];
    }
    out += '\n';
  }
  char last[96];
  std::snprintf(last, sizeof last, "cursor %d %d colour %d active %d display %d\n",
                m.CursorColumn(), m.CursorRow(), m.TextColor(), m.ActivePage(), m.DisplayValue());
  out += last;
  return out;
}

bool WriteTextFile(const std::string& path, const std::string& text, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f != nullptr && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  int reason = errno;
  if (f != nullptr && std::fclose(f) != 0 && ok) {
    ok = false;
    reason = errno;
  }
  if (!ok && error != nullptr) *error = "cannot write " + path + ": " + std::strerror(reason);
  return ok;
}

}  // namespace aromatics
