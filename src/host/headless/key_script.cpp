// Parsing key scripts: one step or setting a line (the words themselves in script_words.cpp).
#include "host/headless/key_script.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <utility>

#include "host/headless/key_script_internal.h"
#include "host/messages/message_text.h"

namespace aromatics {
namespace {

using Kind = ScriptAction::Kind;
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

}  // namespace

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
