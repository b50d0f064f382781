// JIS ↔ Shift-JIS arithmetic and the iconv decoder used to map JIS codes to Unicode.
#include "jis.h"

#include <stdexcept>

namespace fontgen {

// Converts JIS codes to Shift-JIS bytes by arithmetic and hands bytes to iconv for their Unicode
// value. JisToShiftJis does not check its argument, so codes have to pass IsJisCode first. Failure
// is reported as 0 by both the half-width mapping and the decoder; only an unknown character set
// throws.
bool IsJisCode(int code) {
  const int row = code >> 8, cell = code & 0xFF;
  return code >= 0 && code <= 0xFFFF && row >= 0x21 && row <= 0x7E && cell >= 0x21 && cell <= 0x7E;
}

std::string JisToShiftJis(uint16_t jis) {
  const int row = jis >> 8, cell = jis & 0xFF;
  // Two JIS rows share a lead byte. Lead bytes jump from 0x9F (row 0x5E) to 0xE0 (row 0x5F), hence
  // the two offsets.
  const int lead = ((row + 1) >> 1) + (row <= 0x5E ? 0x70 : 0xB0);
  int trail;
  // Odd rows take trail bytes 0x40..0x9E and even rows 0x9F..0xFC, so 0x2D70 becomes 87 90.
  if (row & 1) {
    trail = cell + (cell >= 0x60 ? 0x20 : 0x1F);  // 0x7F is skipped in the trail byte
  } else {
    trail = cell + 0x7E;
  }
  return std::string{static_cast<char>(lead), static_cast<char>(trail)};
}

char32_t HalfWidthCodePoint(int jis_x0201) {
  if (jis_x0201 >= 0x20 && jis_x0201 <= 0x7E) return static_cast<char32_t>(jis_x0201);
  if (jis_x0201 >= 0xA1 && jis_x0201 <= 0xDF) return U'\uFF61' + (jis_x0201 - 0xA1);
  return 0;
}

CharsetDecoder::CharsetDecoder(const char* charset) : cd_(iconv_open("UTF-32LE", charset)) {
  if (cd_ == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error(std::string("iconv does not know the character set ") + charset);
  }
}

CharsetDecoder::~CharsetDecoder() {
  iconv_close(cd_);
}

char32_t CharsetDecoder::Decode(const std::string& bytes) {
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial shift state
  std::string in = bytes;
  // Room for two UTF-32 characters, so a second one shows up as 8 bytes written and is refused.
  unsigned char out[8] = {};
  char* in_ptr = in.data();
  size_t in_left = in.size();
  char* out_ptr = reinterpret_cast<char*>(out);
  size_t out_left = sizeof out;
  if (iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1) ||
      in_left != 0 || sizeof out - out_left != 4) {
    return 0;
  }
  return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 |
                               static_cast<uint32_t>(out[3]) << 24);
}

}  // namespace fontgen
