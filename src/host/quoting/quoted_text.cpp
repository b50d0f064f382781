// Escaping and shortening outside text for one-line messages.
#include "host/quoting/quoted_text.h"

#include <cstdio>

namespace aromatics {
namespace {

// The length of the well-formed UTF-8 sequence at `i` (1 to 4), or 0 when there is none.
size_t Utf8Length(const std::string& s, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  size_t n;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < n; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return n;
}

std::string Escape(unsigned char c) {
  switch (c) {
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    case '\0':
      return "\\0";
    case '\\':
      return "\\\\";
    default: {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      return hex;
    }
  }
}

}  // namespace

std::string EscapeForMessage(const std::string& text, size_t max_characters) {
  std::string out;
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++characters) {
    if (characters == max_characters) return out + "…";
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t n = Utf8Length(text, i);
    // C1 controls (U+0080 to U+009F) are escaped as their two bytes.
    const bool c1 = n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
    if (n == 0 || c1 || c < 0x20 || c == 0x7F || c == '\\') {
      out += Escape(c);
      if (c1) out += Escape(static_cast<unsigned char>(text[i + 1]));
      i += c1 ? 2 : 1;
    } else {
      out.append(text, i, n);
      i += n;
    }
  }
  return out;
}

std::string QuoteForMessage(const std::string& text) {
  std::string quoted = "'";
  quoted += EscapeForMessage(text, kQuotedCharacters);
  quoted += '\'';
  return quoted;
}

}  // namespace aromatics
