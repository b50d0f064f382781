// What the key-script parser shares with the words it reads (script_words.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "display/host.h"
#include "display/keyboard.h"

namespace aromatics::script_words {

// The text in lower case (ASCII letters only).
std::string Lower(std::string s);
bool IsDigit(char c);
// A non-negative decimal integer of at most `max_digits` digits.
std::optional<int64_t> ParseCount(const std::string& s, size_t max_digits);
// A time of day written h:m:s, at most two digits each.
std::optional<WallClock> ParseClock(const std::string& s);
// The key that types a digit or a letter (either case).
std::optional<Pc98Key> DigitKey(char c);
std::optional<Pc98Key> LetterKey(char c);

}  // namespace aromatics::script_words
