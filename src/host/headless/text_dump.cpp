// The text plane as text: rows of characters, the attribute grid and the cursor line.
#include "host/headless/text_dump.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/common/screen_text.h"

namespace aromatics {

// Turns a ScreenView into one string and writes such text to a file through AtomicFile, so the
// file's name changes hands only after a complete write and a successful close.
std::string TextDump(const ScreenView& screen) {
  std::string out;
  out.reserve(static_cast<size_t>(kTextRows) * (kTextColumns * 4 + 1) * 2);
  for (int row = 0; row < kTextRows; ++row) {
    out += CellsText(screen, 0, row, kTextColumns);
    out += '\n';
  }
  out += "attributes\n";
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  for (int row = 0; row < kTextRows; ++row) {
    for (int c = 0; c < kTextColumns; ++c) {
      const uint8_t a = screen.CellAt(c, row).attribute;
      if (c > 0) out += ' ';
      out += kHexDigits[a >> 4];
      out += kHexDigits[a & 15];
    }
    out += '\n';
  }
  char last[96];
  // Five 32-bit ints of at most 11 characters plus 34 of fixed text make 89, so the line fits
  // without truncation.
  std::snprintf(last, sizeof last, "cursor %d %d colour %d active %d display %d\n",
                screen.CursorColumn(), screen.CursorRow(), screen.TextColor(), screen.ActivePage(),
                screen.DisplayValue());
  out += last;
  return out;
}

bool WriteTextFile(AtomicFile& file, const std::string& text, std::string& error) {
  if (!file.Open(error)) return false;
  // Cleared so that a short write can't report a stale errno; if fwrite sets none, EIO stands in.
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), file.stream()) == text.size();
  return file.Close(error, written ? 0 : (errno != 0 ? errno : EIO));
}

// The && skips Publish when opening, writing or closing failed.
bool WriteTextFile(const std::string& path, const std::string& text, std::string& error) {
  AtomicFile file(path);
  return WriteTextFile(file, text, error) && file.Publish(error);
}

}  // namespace aromatics
