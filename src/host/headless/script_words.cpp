// The words of a key script: key names, counts, clock times and durations.
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "host/headless/key_script.h"
#include "host/headless/key_script_internal.h"

namespace aromatics {
namespace {

// One accepted spelling of a key. Names are stored in lower case because KeyByName lowers its
// input before comparing, so an entry with a capital letter would never match.
struct NamedKey {
  const char* name;
  Pc98Key key;
};

// Searched from the top after the digit, letter, keypad-digit and function-key forms have failed,
// so only names outside those forms belong here. A key may have several names, as "enter" and
// "return" do.
constexpr NamedKey kNamedKeys[] = {
    {"esc", Pc98Key::Esc},
    {"return", Pc98Key::Return},
    {"enter", Pc98Key::Return},
    {"space", Pc98Key::Space},
    {"tab", Pc98Key::Tab},
    {"del", Pc98Key::Del},
    {"bs", Pc98Key::Bs},
    {"help", Pc98Key::Help},
    {"home", Pc98Key::HomeClr},
    {"stop", Pc98Key::Stop},
    {"copy", Pc98Key::Copy},
    {"rollup", Pc98Key::RollUp},
    {"rolldown", Pc98Key::RollDown},
    {"up", Pc98Key::Up},
    {"down", Pc98Key::Down},
    {"left", Pc98Key::Left},
    {"right", Pc98Key::Right},
    {"shift", Pc98Key::Shift},
    {"ctrl", Pc98Key::Ctrl},
    {"grph", Pc98Key::Grph},
    {"kana", Pc98Key::Kana},
    {"caps", Pc98Key::Caps},
    {"ins", Pc98Key::Ins},
    {"xfer", Pc98Key::Xfer},
    {"kp*", Pc98Key::KeypadAsterisk},
    {"kp+", Pc98Key::KeypadPlus},
    {"kp=", Pc98Key::KeypadEquals},
    {"kp,", Pc98Key::KeypadComma},
    {"kp.", Pc98Key::KeypadPeriod},
    {"kp-", Pc98Key::KeypadMinus},
    {"kp/", Pc98Key::KeypadSlash},
    // the punctuation keys of the main block
    {"-", Pc98Key::Minus},
    {"^", Pc98Key::Caret},
    {"yen", Pc98Key::Yen},
    {"@", Pc98Key::At},
    {"[", Pc98Key::LeftBracket},
    {";", Pc98Key::Semicolon},
    {":", Pc98Key::Colon},
    {"]", Pc98Key::RightBracket},
    {",", Pc98Key::Comma},
    {".", Pc98Key::Period},
    {"/", Pc98Key::Slash},
    {"_", Pc98Key::Underscore},
};

// Indexed by distance from 'a', so the order must stay alphabetical.
constexpr Pc98Key kLetterKeys[26] = {
    Pc98Key::A, Pc98Key::B, Pc98Key::C, Pc98Key::D, Pc98Key::E, Pc98Key::F, Pc98Key::G,
    Pc98Key::H, Pc98Key::I, Pc98Key::J, Pc98Key::K, Pc98Key::L, Pc98Key::M, Pc98Key::N,
    Pc98Key::O, Pc98Key::P, Pc98Key::Q, Pc98Key::R, Pc98Key::S, Pc98Key::T, Pc98Key::U,
    Pc98Key::V, Pc98Key::W, Pc98Key::X, Pc98Key::Y, Pc98Key::Z};

// Indexed by the key's number less one: F1 is at 0, F10 at 9.
constexpr Pc98Key kFunctionKeys[10] = {Pc98Key::F1, Pc98Key::F2, Pc98Key::F3, Pc98Key::F4,
                                       Pc98Key::F5, Pc98Key::F6, Pc98Key::F7, Pc98Key::F8,
                                       Pc98Key::F9, Pc98Key::F10};

}  // namespace

namespace script_words {

std::optional<Pc98Key> DigitKey(char c) {
  if (c == '0') return Pc98Key::Digit0;
  // Relies on Digit1 to Digit9 having consecutive values: '3' gives Digit1 + 2. Zero is handled
  // apart, so Digit0 may lie anywhere.
  if (c >= '1' && c <= '9')
    return static_cast<Pc98Key>(static_cast<int>(Pc98Key::Digit1) + c - '1');
  return std::nullopt;
}

std::optional<Pc98Key> LetterKey(char c) {
  // The cast to unsigned char matters: tolower is undefined for a negative char other than EOF.
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'z') return kLetterKeys[c - 'a'];
  return std::nullopt;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Signs, spaces and empty text are refused. The digit limit also guards the sum against overflow
// (up to 18 digits fit in int64_t), and leading zeros count towards it: "007" fails with a limit
// of 2.
std::optional<int64_t> ParseCount(const std::string& s, size_t max_digits) {
  if (s.empty() || s.size() > max_digits) return std::nullopt;
  int64_t v = 0;
  for (char c : s) {
    if (!IsDigit(c)) return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::optional<WallClock> ParseClock(const std::string& s) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, ':')) parts.push_back(part);
  // getline yields no empty part after a final colon, so "1:2:3:" also splits into three and needs
  // the second test. Empty text gives no parts, so back() is never called on it.
  if (parts.size() != 3 || s.back() == ':') return std::nullopt;
  std::optional<int64_t> h = ParseCount(parts[0], 2), m = ParseCount(parts[1], 2),
                         sec = ParseCount(parts[2], 2);
  if (!h || !m || !sec || *h > 23 || *m > 59 || *sec > 59) return std::nullopt;
  return WallClock{static_cast<int>(*h), static_cast<int>(*m), static_cast<int>(*sec)};
}

}  // namespace script_words

using namespace script_words;

std::optional<Pc98Key> KeyByName(const std::string& name_in) {
  const std::string name = Lower(name_in);
  if (name.size() == 1) {
    if (auto k = DigitKey(name[0])) return k;
    if (auto k = LetterKey(name[0])) return k;
  }
  // The keypad digits are taken as two consecutive runs, 0 to 7 and 8 to 9: "kp9" gives Keypad8 +
  // 1. "kp*" and the like fail the digit test and reach the table.
  if (name.size() == 3 && name.compare(0, 2, "kp") == 0 && IsDigit(name[2])) {
    const int d = name[2] - '0';
    return d < 8 ? static_cast<Pc98Key>(static_cast<int>(Pc98Key::Keypad0) + d)
                 : static_cast<Pc98Key>(static_cast<int>(Pc98Key::Keypad8) + d - 8);
  }
  if (name.size() >= 2 && name[0] == 'f') {
    const std::optional<int64_t> n = ParseCount(name.substr(1), 2);
    // The test of name[1] refuses a leading zero, as in "f01". A number out of range, such as
    // "f12", falls through to the table and finds nothing there.
    if (n && *n >= 1 && *n <= 10 && name[1] != '0') return kFunctionKeys[*n - 1];
  }
  for (const NamedKey& k : kNamedKeys) {
    if (name == k.name) return k.key;
  }
  return std::nullopt;
}

// Mirrors the forms KeyByName accepts, aliases included; a form added there must be added here
// too.
std::vector<std::string> KeyNames() {
  std::vector<std::string> names;
  for (char c = '0'; c <= '9'; ++c) names.emplace_back(1, c);
  for (char c = 'a'; c <= 'z'; ++c) names.emplace_back(1, c);
  for (char c = '0'; c <= '9'; ++c) names.push_back(std::string("kp") + c);
  for (int n = 1; n <= 10; ++n) names.push_back(std::string(1, 'f').append(std::to_string(n)));
  for (const NamedKey& k : kNamedKeys) names.emplace_back(k.name);
  return names;
}

// Works in integers throughout, so no rounding occurs: "1.5s" is 1 * 1,000,000 + 5 * 100,000 =
// 1,500,000.
std::optional<int64_t> ParseDurationMicros(const std::string& text) {
  const std::string s = Lower(text);
  size_t i = 0;
  std::string whole, fraction;
  while (i < s.size() && IsDigit(s[i])) whole += s[i++];
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) fraction += s[i++];
    if (fraction.empty()) return std::nullopt;
  }
  // Digits are needed before the point, so ".5s" is refused. Nine digits of seconds stay below
  // 10^15 microseconds, well within int64_t, and make the unchecked ParseCount result below valid.
  if (whole.empty() || whole.size() > 9) return std::nullopt;
  // Whatever follows the number must be exactly a unit, so "5 ms" with its space is refused.
  const std::string unit = s.substr(i);
  int64_t scale;  // microseconds per unit
  int decimals;   // fraction digits that still give whole microseconds
  if (unit.empty() || unit == "ms") {
    scale = 1000, decimals = 3;
  } else if (unit == "s") {
    scale = 1'000'000, decimals = 6;
  } else if (unit == "us") {
    scale = 1, decimals = 0;
  } else {
    return std::nullopt;
  }
  int64_t micros = *ParseCount(whole, 9) * scale;
  // Trailing zeros of the fraction do not matter; finer than a microsecond is refused.
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  // "1.0005ms" has four digits against three and is refused, while "2.0us" has none left and
  // passes. The limit also keeps unit_part from reaching zero below.
  if (static_cast<int>(fraction.size()) > decimals) return std::nullopt;
  int64_t unit_part = scale;
  for (char c : fraction) {
    // Each digit is worth a tenth of the one before: for "0.25ms", 2 * 100 + 5 * 10 = 250.
    unit_part /= 10;
    micros += (c - '0') * unit_part;
  }
  return micros;
}

}  // namespace aromatics
