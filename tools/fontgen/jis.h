// JIS character codes: the Shift-JIS arithmetic and their Unicode values through glibc iconv.
#pragma once

#include <iconv.h>

#include <cstdint>
#include <string>

namespace fontgen {

// True for a two-byte JIS code whose row and cell bytes both lie in 0x21..0x7E.
bool IsJisCode(int code);

// The two Shift-JIS bytes of a JIS X 0208 code (row byte high, cell byte low).
std::string JisToShiftJis(uint16_t jis);

// The Unicode value of a JIS X 0201 byte: 0x20..0x7E as themselves (0x5C and 0x7E included,
// whatever the font draws there), 0xA1..0xDF as the half-width katakana U+FF61..U+FF9F;
// 0 for any other byte.
char32_t HalfWidthCodePoint(int jis_x0201);

// Decodes byte strings of one character set into one Unicode character with iconv.
class CharsetDecoder {
 public:
  explicit CharsetDecoder(const char* charset);  // throws when iconv lacks the character set
  ~CharsetDecoder();
  CharsetDecoder(const CharsetDecoder&) = delete;
  CharsetDecoder& operator=(const CharsetDecoder&) = delete;

  // The single character `bytes` encode, or 0 when they are invalid or encode more than one.
  char32_t Decode(const std::string& bytes);

 private:
  iconv_t cd_;
};

}  // namespace fontgen
