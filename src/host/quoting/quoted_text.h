// Outside text inside one-line messages: a short, escaped quotation that cannot break the line.
#pragma once

#include <cstddef>
#include <string>

namespace aromatics {

// How many characters of an offending text a message quotes.
constexpr size_t kQuotedCharacters = 40;

// The text with control characters, the backslash and bytes that are not UTF-8 written as
// escapes (\n, \r, \t, \0, \\, \xNN), so that it stays on one line and a NUL cannot cut it.
// At most `max_characters` characters (an escape counts as one) are kept; "…" marks the cut.
std::string EscapeForMessage(const std::string& text, size_t max_characters = std::string::npos);
// The same, shortened to kQuotedCharacters and in single quotes: 'text'.
std::string QuoteForMessage(const std::string& text);

}  // namespace aromatics
