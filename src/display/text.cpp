// Text conversions on the PC-98 width model.
#include "display/text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace aromatics {

// Each pass appends one code point and uses up at least one byte, so malformed input cannot stall
// the loop or outgrow the reserved size.
std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
      cp = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
      cp = b0 & 0x1F;
      extra = 1;
    } else if ((b0 & 0xF0) == 0xE0) {
      cp = b0 & 0x0F;
      extra = 2;
    } else if ((b0 & 0xF8) == 0xF0) {
      cp = b0 & 0x07;
      extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // One U+FFFD stands for everything left. Passing this test also keeps the reads of text[i + k]
    // below inside the text.
    if (i + extra >= text.size()) {  // truncated sequence at the end
      out.push_back(0xFFFD);
      break;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six low bits: E3 81 82 starts as 3, becomes 0xC1 and ends as
      // 0x3042.
      cp = (cp << 6) | (b & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Only the lead byte is given up, so the next byte is tried as a start of its own: E3 41 42
      // gives U+FFFD, A, B.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += 1 + extra;
  }
  return out;
}

std::string EncodeUtf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// Control codes count as half-width too, while the U+FFFD of a malformed byte counts as full-width
// and so takes two columns.
bool IsHalfWidth(char32_t cp) {
  return cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F);
}

namespace {

// Full-width katakana for the half-width kana U+FF61..U+FF9F, in order.
constexpr char32_t kFullWidthKana[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB,
    0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1,
    0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,
    0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
    0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C};
// Keeps the index cp - 0xFF61 inside the table for the whole range; it checks the number of
// entries, not their order.
static_assert(sizeof(kFullWidthKana) / sizeof(kFullWidthKana[0]) == 0xFF9F - 0xFF61 + 1);

// The single cases must come before the ASCII range, which would otherwise catch the backslash and
// the tilde. The range is a plain shift: 'A' (0x41) becomes 0xFF21. Control codes and characters
// already full-width pass through.
char32_t FullWidthOf(char32_t cp) {
  if (cp == U' ') return 0x3000;
  if (cp == U'\\') return 0xFFE5;  // the yen sign of the PC-98 character set
  if (cp == U'~') return 0xFFE3;   // the overline
  if (cp > 0x20 && cp < 0x7F) return cp - 0x21 + 0xFF01;
  if (cp >= 0xFF61 && cp <= 0xFF9F) return kFullWidthKana[cp - 0xFF61];
  return cp;
}

}  // namespace

// Maps one character to one character, so CharCount stays the same: a half-width voiced mark
// becomes a separate U+309B and is not merged with the kana before it.
std::string ToFullWidth(std::string_view text) {
  std::string out;
  for (char32_t cp : DecodeUtf8(text)) out += EncodeUtf8(FullWidthOf(cp));
  return out;
}

std::string NumberText(float x) {
  char buffer[48];
  // Whole numbers below ten million print all their digits; 1e7 itself goes to the other branch
  // and reads 1E+07.
  if (std::isfinite(x) && x == std::floor(x) && std::fabs(x) < 1e7f) {
    std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(x));
  } else {
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(x));
  }
  std::string digits = buffer;
  // A fraction below one is written without its leading zero: .5, -.25
  if (digits.rfind("0.", 0) == 0) digits.erase(0, 1);
  if (digits.rfind("-0.", 0) == 0) digits.erase(1, 1);
  // The blank takes the place of the minus sign: 0.5 gives " .5", -0.25 gives "-.25", and negative
  // zero gives " 0".
  return x < 0 ? digits : " " + digits;
}

// Added to CharCount, this gives the columns a text takes, since a full-width character fills two.
int CountWideChars(std::string_view text) {
  int count = 0;
  for (char32_t cp : DecodeUtf8(text)) count += IsHalfWidth(cp) ? 0 : 1;
  return count;
}

int CharCount(std::string_view text) {
  return static_cast<int>(DecodeUtf8(text).size());
}

std::string CharAt(std::string_view text, int n) {
  return Mid(text, n, 1);
}

// Works on code points, so a cut never splits a multi-byte character. A count past the end is cut
// short: Mid("ABC", 2, 5) is "BC".
std::string Mid(std::string_view text, int first, int count) {
  const auto cps = DecodeUtf8(text);
  std::string out;
  if (first < 1 || count <= 0) return out;
  for (size_t i = static_cast<size_t>(first - 1); i < cps.size() && count > 0; ++i, --count) {
    out += EncodeUtf8(cps[i]);
  }
  return out;
}

float TextValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i + 1 < text.size() && text[i] == '&' && (text[i + 1] == 'H' || text[i + 1] == 'h')) {
    long value = 0;
    for (i += 2; i < text.size(); ++i) {
      const char c = text[i];
      int digit;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else
        break;
      value = value * 16 + digit;
      // Stops further digits from overflowing: the value never exceeds 0xFFFFFFF, which fits a
      // 32-bit long.
      if (value > 0xFFFFFF) break;
    }
    return static_cast<float>(value);
  }
  // Only a sign, digits and one point are collected, so strtof never sees an exponent or a word
  // such as "inf": "1E3" gives 1, "12.5.3" gives 12.5, and a lone sign gives 0.
  std::string number;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) number += text[i++];
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      number += c;
    } else if (c == '.' && !point) {
      point = true;
      number += c;
    } else {
      break;
    }
  }
  return std::strtof(number.c_str(), nullptr);
}

int RoundToInt(float x) {
  // NaN alone differs from itself. It would slip past both limits below, which keep the result
  // within int: 2.5 gives 3, -2.5 gives -3, 1e20 gives 1000000000.
  if (!(x == x)) return 0;
  if (x > 1e9f) return 1'000'000'000;
  if (x < -1e9f) return -1'000'000'000;
  return static_cast<int>(std::lround(x));
}

}  // namespace aromatics
