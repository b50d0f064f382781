// Parsing key scripts: verbs, key names, durations and clock times.
#include "host/headless/key_script.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <utility>

#include "host/messages/message_text.h"

namespace aromatics {
namespace {

using Kind = ScriptAction::Kind;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Non-negative decimal integer of at most `max_digits` digits.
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
  if (parts.size() != 3 || s.back() == ':') return std::nullopt;
  std::optional<int64_t> h = ParseCount(parts[0], 2), m = ParseCount(parts[1], 2),
                         sec = ParseCount(parts[2], 2);
  if (!h || !m || !sec || *h > 23 || *m > 59 || *sec > 59) return std::nullopt;
  return WallClock{static_cast<int>(*h), static_cast<int>(*m), static_cast<int>(*sec)};
}

struct NamedKey {
  const char* name;
  Pc98Key key;
};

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

constexpr Pc98Key kLetterKeys[26] = {
    Pc98Key::A, Pc98Key::B, Pc98Key::C, Pc98Key::D, Pc98Key::E, Pc98Key::F, Pc98Key::G,
    Pc98Key::H, Pc98Key::I, Pc98Key::J, Pc98Key::K, Pc98Key::L, Pc98Key::M, Pc98Key::N,
    Pc98Key::O, Pc98Key::P, Pc98Key::Q, Pc98Key::R, Pc98Key::S, Pc98Key::T, Pc98Key::U,
    Pc98Key::V, Pc98Key::W, Pc98Key::X, Pc98Key::Y, Pc98Key::Z};

constexpr Pc98Key kFunctionKeys[10] = {Pc98Key::F1, Pc98Key::F2, Pc98Key::F3, Pc98Key::F4,
                                       Pc98Key::F5, Pc98Key::F6, Pc98Key::F7, Pc98Key::F8,
                                       Pc98Key::F9, Pc98Key::F10};

std::optional<Pc98Key> DigitKey(char c) {
  if (c == '0') return Pc98Key::Digit0;
  if (c >= '1' && c <= '9')
    return static_cast<Pc98Key>(static_cast<int>(Pc98Key::Digit1) + c - '1');
  return std::nullopt;
}

std::optional<Pc98Key> LetterKey(char c) {
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'z') return kLetterKeys[c - 'a'];
  return std::nullopt;
}

// A shot name becomes a file name inside the output directory: no separators, no leading dot.
bool ValidShotName(const std::string& name) {
  if (name.empty() || name[0] == '.' || name.size() > 100) return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') {
      return false;
    }
  }
  return true;
}

// The one definition of a blank for the whole format: what separates words, what may come before
// a line's first word and after its last, and what `type` taps as SPACE. A line feed ends the
// line; a carriage return before it is dropped, so a CRLF file reads as its LF copy.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r';
}

size_t SkipBlanks(const std::string& s, size_t i) {
  while (i < s.size() && IsBlank(s[i])) ++i;
  return i;
}

size_t SkipWord(const std::string& s, size_t i) {
  while (i < s.size() && !IsBlank(s[i])) ++i;
  return i;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  for (size_t i = SkipBlanks(line, 0); i < line.size(); i = SkipBlanks(line, i)) {
    const size_t end = SkipWord(line, i);
    words.push_back(line.substr(i, end - i));
    i = end;
  }
  return words;
}

// The text after the line's first word, without the blanks around it.
std::string RestAfterFirstWord(const std::string& line) {
  const size_t from = SkipBlanks(line, SkipWord(line, SkipBlanks(line, 0)));
  size_t to = line.size();
  while (to > from && IsBlank(line[to - 1])) --to;
  return line.substr(from, to - from);
}

}  // namespace

std::optional<Pc98Key> KeyByName(const std::string& name_in) {
  const std::string name = Lower(name_in);
  if (name.size() == 1) {
    if (auto k = DigitKey(name[0])) return k;
    if (auto k = LetterKey(name[0])) return k;
  }
  if (name.size() == 3 && name.compare(0, 2, "kp") == 0 && IsDigit(name[2])) {
    const int d = name[2] - '0';
    return d < 8 ? static_cast<Pc98Key>(static_cast<int>(Pc98Key::Keypad0) + d)
                 : static_cast<Pc98Key>(static_cast<int>(Pc98Key::Keypad8) + d - 8);
  }
  if (name.size() >= 2 && name[0] == 'f') {
    const std::optional<int64_t> n = ParseCount(name.substr(1), 2);
    if (n && *n >= 1 && *n <= 10 && name[1] != '0') return kFunctionKeys[*n - 1];
  }
  for (const NamedKey& k : kNamedKeys) {
    if (name == k.name) return k.key;
  }
  return std::nullopt;
}

std::vector<std::string> KeyNames() {
  std::vector<std::string> names;
  for (char c = '0'; c <= '9'; ++c) names.emplace_back(1, c);
  for (char c = 'a'; c <= 'z'; ++c) names.emplace_back(1, c);
  for (char c = '0'; c <= '9'; ++c) names.push_back(std::string("kp") + c);
  for (int n = 1; n <= 10; ++n) names.push_back(std::string(1, 'f').append(std::to_string(n)));
  for (const NamedKey& k : kNamedKeys) names.emplace_back(k.name);
  return names;
}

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
  if (whole.empty() || whole.size() > 9) return std::nullopt;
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
  if (static_cast<int>(fraction.size()) > decimals) return std::nullopt;
  int64_t unit_part = scale;
  for (char c : fraction) {
    unit_part /= 10;
    micros += (c - '0') * unit_part;
  }
  return micros;
}

std::optional<KeyScript> ParseKeyScript(const std::string& text, std::string& error) {
  KeyScript script;
  size_t steps = 0;  // as the host runs them: a tap is three
  size_t at = 0;     // the text is read in place: a long script is not copied
  int line_no = 0;
  // Each duration is below 10^9 s, so the sum is checked long before it could overflow.
  int64_t asked_micros = 0;
  const std::string too_many_steps =
      "the script has more than " + std::to_string(kMaxScriptSteps) + " steps";
  const std::string too_much_time = "advance and at steps reach past " +
                                    std::to_string(kMaxScriptVirtualMicros / 3'600'000'000) +
                                    " hours of virtual time";
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(line_no) + ": " + what;
    return std::nullopt;
  };
  while (at < text.size()) {
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string raw = text.substr(at, end - at);
    at = end + 1;
    ++line_no;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (raw.size() > kMaxScriptLineBytes) {
      return fail("longer than " + std::to_string(kMaxScriptLineBytes) + " bytes");
    }
    const std::string line = raw.substr(0, raw.find('#'));
    const std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    const std::string verb = Lower(words[0]);
    const size_t args = words.size() - 1;
    auto need = [&](size_t n, const char* usage) -> bool {
      if (args == n) return true;
      error = "line " + std::to_string(line_no) + ": " +
              (args < n ? "missing argument: " : "extra text after: ") + usage;
      return false;
    };
    auto key_arg = [&]() -> std::optional<Pc98Key> {
      std::optional<Pc98Key> k = KeyByName(words[1]);
      if (!k)
        error = "line " + std::to_string(line_no) + ": unknown key " + QuoteForMessage(words[1]);
      return k;
    };

    if (verb == "press" || verb == "release" || verb == "tap") {
      if (!need(1, (verb + " KEY").c_str())) return std::nullopt;
      const std::optional<Pc98Key> k = key_arg();
      if (!k) return std::nullopt;
      if (verb == "press") {
        script.actions.push_back(ScriptAction::Press(*k));
      } else if (verb == "release") {
        script.actions.push_back(ScriptAction::Release(*k));
      } else {
        script.actions.push_back(ScriptAction::TapStep(*k));
        steps += 2;  // its wait and release
      }
    } else if (verb == "type") {
      // The text is the rest of the line, blanks inside it included: each taps SPACE.
      const std::string rest = RestAfterFirstWord(line);
      if (rest.empty()) return fail("missing argument: type TEXT");
      for (size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        std::optional<Pc98Key> k =
            IsBlank(c) ? std::optional<Pc98Key>(Pc98Key::Space) : DigitKey(c);
        if (!k) k = LetterKey(c);
        if (!k) {
          // The whole offending character, when it is one of several bytes.
          size_t n = 1;
          while (i + n < rest.size() && (static_cast<unsigned char>(rest[i + n]) & 0xC0) == 0x80 &&
                 n < 4) {
            ++n;
          }
          return fail("type takes digits, letters and blanks, not " +
                      QuoteForMessage(rest.substr(i, n)));
        }
        script.actions.push_back(ScriptAction::TapStep(*k));
        steps += 3;
      }
    } else if (verb == "lock") {
      if (!need(2, "lock caps|kana on|off")) return std::nullopt;
      const std::string which = Lower(words[1]), state = Lower(words[2]);
      if (which != "caps" && which != "kana")
        return fail("lock takes caps or kana, not " + QuoteForMessage(words[1]));
      if (state != "on" && state != "off")
        return fail("lock takes on or off, not " + QuoteForMessage(words[2]));
      script.actions.push_back(
          ScriptAction::Lock(which == "caps" ? Pc98Key::Caps : Pc98Key::Kana, state == "on"));
    } else if (verb == "wait") {
      if (args > 1) return fail("extra text after: wait [COUNT]");
      int64_t count = 1;
      if (args == 1) {
        const std::optional<int64_t> n = ParseCount(words[1], 6);
        if (!n || *n < 1) return fail("bad count " + QuoteForMessage(words[1]));
        count = *n;
      }
      if (steps + count > kMaxScriptSteps) return fail(too_many_steps);
      for (int64_t i = 0; i < count; ++i) script.actions.push_back(ScriptAction::WaitKeyWait());
      steps += count - 1;
    } else if (verb == "advance" || verb == "at") {
      if (!need(1, (verb + " DURATION").c_str())) return std::nullopt;
      const std::optional<int64_t> micros = ParseDurationMicros(words[1]);
      if (!micros)
        return fail("bad duration " + QuoteForMessage(words[1]) +
                    " (e.g. 250, 250ms, 1.5s, 100us)");
      // The least virtual time the run takes to get past this step.
      asked_micros = verb == "advance" ? asked_micros + *micros : std::max(asked_micros, *micros);
      if (asked_micros > kMaxScriptVirtualMicros) return fail(too_much_time);
      script.actions.push_back(verb == "advance" ? ScriptAction::Advance(*micros)
                                                 : ScriptAction::AdvanceTo(*micros));
    } else if (verb == "clock") {
      if (!need(1, "clock HH:MM:SS")) return std::nullopt;
      const std::optional<WallClock> c = ParseClock(words[1]);
      if (!c)
        return fail("bad clock time " + QuoteForMessage(words[1]) +
                    " (HH:MM:SS, 00:00:00 to 23:59:59)");
      script.actions.push_back(ScriptAction::SetWallClock(*c));
    } else if (verb == "shot") {
      if (!need(1, "shot NAME")) return std::nullopt;
      if (!ValidShotName(words[1])) {
        return fail("bad shot name " + QuoteForMessage(words[1]) +
                    " (letters, digits, - _ . only)");
      }
      script.actions.push_back(ScriptAction::Shot(words[1]));
    } else if (verb == "expect-exit") {
      if (!need(1, "expect-exit CODE")) return std::nullopt;
      const std::optional<int64_t> code = ParseCount(words[1], 3);
      if (!code || *code > 255)
        return fail("bad exit code " + QuoteForMessage(words[1]) + " (0 to 255)");
      if (script.expected_exit) return fail("expect-exit given twice");
      script.expected_exit = static_cast<int>(*code);
    } else if (verb == "close") {
      if (!need(0, "close")) return std::nullopt;
      script.actions.push_back(ScriptAction::Close());
    } else {
      return fail("unknown action " + QuoteForMessage(words[0]));
    }
    // Each line is one step, but a tap is three, a wait N is N, each character typed is three
    // and expect-exit is none.
    if (verb != "expect-exit" && verb != "type") ++steps;
    if (steps > kMaxScriptSteps) return fail(too_many_steps);
  }
  return script;
}

}  // namespace aromatics
