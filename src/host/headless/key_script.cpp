// Parsing key scripts: one step or setting a line (the words themselves in script_words.cpp).
#include "host/headless/key_script.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <utility>

#include "host/headless/key_script_internal.h"
#include "host/quoting/quoted_text.h"

namespace aromatics {
namespace {

using script_words::DigitKey;
using script_words::LetterKey;
using script_words::Lower;
using script_words::ParseClock;
using script_words::ParseCount;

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

// One line of a script as the verbs read it: its text without the comment, and its words.
struct ScriptLine {
  std::string text;
  std::vector<std::string> words;

  size_t Args() const { return words.size() - 1; }
};

// The next line of `text` from `at` (moved past its line feed), without the carriage return
// that may end it: a long script is read in place, one line at a time.
std::string NextRawLine(const std::string& text, size_t& at) {
  const size_t end = std::min(text.find('\n', at), text.size());
  std::string raw = text.substr(at, end - at);
  at = end + 1;
  if (!raw.empty() && raw.back() == '\r') raw.pop_back();
  return raw;
}

// A parse under way: the steps read so far, the bounds they are held to, and the first error.
// Each verb has its reader, which appends the line's steps and returns how many steps the host
// will run for them, or nullopt after setting the error.
class ScriptParser {
 public:
  explicit ScriptParser(std::string& error) : error_(error) {}

  // Reads one raw line (comments, blank lines and all); false once it is refused.
  bool ReadLine(const std::string& raw, int number);
  KeyScript Take() { return std::move(script_); }

 private:
  using Steps = std::optional<size_t>;
  using Reader = Steps (ScriptParser::*)(const ScriptLine&, const std::string& verb);
  struct Verb {
    const char* name;
    Reader read;
  };
  static const Verb kVerbs[];

  Steps Key(const ScriptLine& line, const std::string& verb);
  Steps Type(const ScriptLine& line, const std::string& verb);
  Steps Lock(const ScriptLine& line, const std::string& verb);
  Steps Wait(const ScriptLine& line, const std::string& verb);
  Steps Advance(const ScriptLine& line, const std::string& verb);
  Steps Clock(const ScriptLine& line, const std::string& verb);
  Steps Shot(const ScriptLine& line, const std::string& verb);
  Steps ExpectExit(const ScriptLine& line, const std::string& verb);
  Steps Close(const ScriptLine& line, const std::string& verb);

  // Sets the error, "line N: what", and returns nullopt.
  Steps Fail(const std::string& what);
  // True when the line has exactly `n` arguments; else sets the error naming the usage.
  bool Need(const ScriptLine& line, size_t n, const std::string& usage);
  std::string TooManySteps() const;

  std::string& error_;
  KeyScript script_;
  int line_no_ = 0;
  size_t steps_ = 0;  // as the host runs them: a tap is three
  // The least virtual time the run takes to get past the steps so far. Each duration is below
  // 10^9 s, so the sum is checked long before it could overflow.
  int64_t asked_micros_ = 0;
};

const ScriptParser::Verb ScriptParser::kVerbs[] = {
    {"press", &ScriptParser::Key},
    {"release", &ScriptParser::Key},
    {"tap", &ScriptParser::Key},
    {"type", &ScriptParser::Type},
    {"lock", &ScriptParser::Lock},
    {"wait", &ScriptParser::Wait},
    {"advance", &ScriptParser::Advance},
    {"at", &ScriptParser::Advance},
    {"clock", &ScriptParser::Clock},
    {"shot", &ScriptParser::Shot},
    {"expect-exit", &ScriptParser::ExpectExit},
    {"close", &ScriptParser::Close},
};

bool ScriptParser::ReadLine(const std::string& raw, int number) {
  line_no_ = number;
  if (raw.size() > kMaxScriptLineBytes) {
    Fail("longer than " + std::to_string(kMaxScriptLineBytes) + " bytes");
    return false;
  }
  ScriptLine line;
  line.text = raw.substr(0, raw.find('#'));
  line.words = Words(line.text);
  if (line.words.empty()) return true;
  const std::string verb = Lower(line.words[0]);
  for (const Verb& v : kVerbs) {
    if (verb != v.name) continue;
    const Steps added = (this->*v.read)(line, verb);
    if (!added) return false;
    steps_ += *added;
    if (steps_ > kMaxScriptSteps) return Fail(TooManySteps()).has_value();
    return true;
  }
  return Fail("unknown action " + QuoteForMessage(line.words[0])).has_value();
}

ScriptParser::Steps ScriptParser::Fail(const std::string& what) {
  error_ = "line " + std::to_string(line_no_) + ": " + what;
  return std::nullopt;
}

bool ScriptParser::Need(const ScriptLine& line, size_t n, const std::string& usage) {
  if (line.Args() == n) return true;
  Fail((line.Args() < n ? "missing argument: " : "extra text after: ") + usage);
  return false;
}

std::string ScriptParser::TooManySteps() const {
  return "the script has more than " + std::to_string(kMaxScriptSteps) + " steps";
}

// press, release and tap: one key; a tap is three steps (the press, its wait and its release).
ScriptParser::Steps ScriptParser::Key(const ScriptLine& line, const std::string& verb) {
  if (!Need(line, 1, verb + " KEY")) return std::nullopt;
  const std::optional<Pc98Key> k = KeyByName(line.words[1]);
  if (!k) return Fail("unknown key " + QuoteForMessage(line.words[1]));
  if (verb == "press") {
    script_.actions.push_back(ScriptAction::Press(*k));
  } else if (verb == "release") {
    script_.actions.push_back(ScriptAction::Release(*k));
  } else {
    script_.actions.push_back(ScriptAction::TapStep(*k));
    return 3;
  }
  return 1;
}

// The text is the rest of the line, blanks inside it included: each character is a tap, a blank
// one of SPACE.
ScriptParser::Steps ScriptParser::Type(const ScriptLine& line, const std::string&) {
  const std::string rest = RestAfterFirstWord(line.text);
  if (rest.empty()) return Fail("missing argument: type TEXT");
  for (size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    std::optional<Pc98Key> k = IsBlank(c) ? std::optional<Pc98Key>(Pc98Key::Space) : DigitKey(c);
    if (!k) k = LetterKey(c);
    if (!k) {
      // The whole offending character, when it is one of several bytes.
      size_t n = 1;
      while (i + n < rest.size() && (static_cast<unsigned char>(rest[i + n]) & 0xC0) == 0x80 &&
             n < 4) {
        ++n;
      }
      return Fail("type takes digits, letters and blanks, not " +
                  QuoteForMessage(rest.substr(i, n)));
    }
    script_.actions.push_back(ScriptAction::TapStep(*k));
  }
  return 3 * rest.size();
}

ScriptParser::Steps ScriptParser::Lock(const ScriptLine& line, const std::string&) {
  if (!Need(line, 2, "lock caps|kana on|off")) return std::nullopt;
  const std::string which = Lower(line.words[1]), state = Lower(line.words[2]);
  if (which != "caps" && which != "kana")
    return Fail("lock takes caps or kana, not " + QuoteForMessage(line.words[1]));
  if (state != "on" && state != "off")
    return Fail("lock takes on or off, not " + QuoteForMessage(line.words[2]));
  script_.actions.push_back(
      ScriptAction::Lock(which == "caps" ? Pc98Key::Caps : Pc98Key::Kana, state == "on"));
  return 1;
}

// wait N is N steps, refused before they are made when they would be too many.
ScriptParser::Steps ScriptParser::Wait(const ScriptLine& line, const std::string&) {
  if (line.Args() > 1) return Fail("extra text after: wait [COUNT]");
  int64_t count = 1;
  if (line.Args() == 1) {
    const std::optional<int64_t> n = ParseCount(line.words[1], 6);
    if (!n || *n < 1) return Fail("bad count " + QuoteForMessage(line.words[1]));
    count = *n;
  }
  if (steps_ + static_cast<size_t>(count) > kMaxScriptSteps) return Fail(TooManySteps());
  for (int64_t i = 0; i < count; ++i) script_.actions.push_back(ScriptAction::WaitKeyWait());
  return static_cast<size_t>(count);
}

// advance adds its duration to the virtual time the script asks for, at raises it to its time.
ScriptParser::Steps ScriptParser::Advance(const ScriptLine& line, const std::string& verb) {
  if (!Need(line, 1, verb + " DURATION")) return std::nullopt;
  const std::optional<int64_t> micros = ParseDurationMicros(line.words[1]);
  if (!micros)
    return Fail("bad duration " + QuoteForMessage(line.words[1]) +
                " (e.g. 250, 250ms, 1.5s, 100us)");
  const bool advance = verb == "advance";
  asked_micros_ = advance ? asked_micros_ + *micros : std::max(asked_micros_, *micros);
  if (asked_micros_ > kMaxScriptVirtualMicros) {
    return Fail("advance and at steps reach past " +
                std::to_string(kMaxScriptVirtualMicros / 3'600'000'000) + " hours of virtual time");
  }
  script_.actions.push_back(advance ? ScriptAction::Advance(*micros)
                                    : ScriptAction::AdvanceTo(*micros));
  return 1;
}

ScriptParser::Steps ScriptParser::Clock(const ScriptLine& line, const std::string&) {
  if (!Need(line, 1, "clock HH:MM:SS")) return std::nullopt;
  const std::optional<WallClock> c = ParseClock(line.words[1]);
  if (!c)
    return Fail("bad clock time " + QuoteForMessage(line.words[1]) +
                " (HH:MM:SS, 00:00:00 to 23:59:59)");
  script_.actions.push_back(ScriptAction::SetWallClock(*c));
  return 1;
}

ScriptParser::Steps ScriptParser::Shot(const ScriptLine& line, const std::string&) {
  if (!Need(line, 1, "shot NAME")) return std::nullopt;
  if (!ValidShotName(line.words[1])) {
    return Fail("bad shot name " + QuoteForMessage(line.words[1]) +
                " (letters, digits, - _ . only)");
  }
  script_.actions.push_back(ScriptAction::Shot(line.words[1]));
  return 1;
}

// Not a step: the exit code the run is judged by.
ScriptParser::Steps ScriptParser::ExpectExit(const ScriptLine& line, const std::string&) {
  if (!Need(line, 1, "expect-exit CODE")) return std::nullopt;
  const std::optional<int64_t> code = ParseCount(line.words[1], 3);
  if (!code || *code > 255)
    return Fail("bad exit code " + QuoteForMessage(line.words[1]) + " (0 to 255)");
  if (script_.expected_exit) return Fail("expect-exit given twice");
  script_.expected_exit = static_cast<int>(*code);
  return 0;
}

ScriptParser::Steps ScriptParser::Close(const ScriptLine& line, const std::string&) {
  if (!Need(line, 0, "close")) return std::nullopt;
  script_.actions.push_back(ScriptAction::Close());
  return 1;
}

}  // namespace

std::optional<KeyScript> ParseKeyScript(const std::string& text, std::string& error) {
  ScriptParser parser(error);
  size_t at = 0;
  for (int line_no = 1; at < text.size(); ++line_no) {
    if (!parser.ReadLine(NextRawLine(text, at), line_no)) return std::nullopt;
  }
  return parser.Take();
}

}  // namespace aromatics
