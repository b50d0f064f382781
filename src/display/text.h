// Text conversions on the PC-98 width model: ASCII and half-width kana one column, the rest two.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace aromatics {

// Decodes UTF-8 into code points; malformed bytes become U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);
std::string EncodeUtf8(char32_t cp);

// True for U+0020..U+007E and the half-width katakana U+FF61..U+FF9F.
bool IsHalfWidth(char32_t cp);

// Each half-width character becomes its full-width counterpart; full-width ones stay.
std::string ToFullWidth(std::string_view text);
// Decimal text of a number: one leading blank when not negative, no point for whole numbers.
std::string NumberText(float x);
// Number of full-width characters.
int CountWideChars(std::string_view text);
// The n-th character (1-based, a full-width character counts as one); "" beyond the end.
std::string CharAt(std::string_view text, int n);
// The leading decimal number of a text; "&H" introduces hexadecimal. 0 when there is none.
float TextValue(std::string_view text);
// The characters from position `first` (1-based) on, `count` of them (like MID$).
std::string Mid(std::string_view text, int first, int count);
// Number of characters (a full-width character counts as one).
int CharCount(std::string_view text);

// Rounds a coordinate or index to the nearest integer, halves away from zero.
int RoundToInt(float x);

}  // namespace aromatics
