// The key-script parser: every kind of line it accepts, and the errors it reports.
#include "host/headless/key_script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "host/quoting/quoted_text.h"

namespace aromatics {
namespace {

// One action as short text, so a whole parse compares as one string.
std::string Show(const ScriptAction& a) {
  // Holds the fixed-width forms only, the longest being a tap at 26 characters. Shot names and
  // microsecond counts vary in length, so they are returned as strings without passing through
  // buf.
  char buf[64];
  using K = ScriptAction::Kind;
  const int key = static_cast<int>(a.key);
  switch (a.kind) {
    case K::kPress:
      std::snprintf(buf, sizeof buf, "press %02X", key);
      break;
    case K::kRelease:
      std::snprintf(buf, sizeof buf, "release %02X", key);
      break;
    case K::kLock:
      std::snprintf(buf, sizeof buf, "lock %02X %s", key, a.on ? "on" : "off");
      break;
    case K::kWaitKeyWait:
      return "wait";
    case K::kAdvance:
      return "advance " + std::to_string(a.micros);
    case K::kAdvanceTo:
      return "at " + std::to_string(a.micros);
    case K::kSetWallClock:
      std::snprintf(buf, sizeof buf, "clock %02d:%02d:%02d", a.clock.hours, a.clock.minutes,
                    a.clock.seconds);
      break;
    case K::kShot:
      return "shot " + a.Name();
    case K::kCall:
      return "call";
    case K::kClose:
      return "close";
    // Spelled out as its three steps, so the text is the same whether a tap is held as one action
    // or as a press, a wait and a release.
    case K::kTap:
      std::snprintf(buf, sizeof buf, "press %02X; wait; release %02X", key, key);
      break;
  }
  return buf;
}

// Turns a parse into one comparable string: the steps joined by semicolons, or ERROR and the
// message. A script without steps gives an empty string, and an expected exit code doesn't show,
// so a test that needs it reads the script directly.
std::string Parse(const std::string& text) {
  std::string error;
  const std::optional<KeyScript> script = ParseKeyScript(text, error);
  if (!script) return "ERROR " + error;
  std::string out;
  for (const ScriptAction& a : script->actions) out += (out.empty() ? "" : "; ") + Show(a);
  return out;
}

struct ValidCase {
  const char* line;
  const char* actions;
};

TEST(KeyScript, ParsesEveryKindOfLine) {
  // The key codes are two hex digits and aren't evenly spaced: f5 is 4D but f6 is 62, and 0 comes
  // after 9, at 19. A number without a unit is milliseconds, so 250 and 250ms both give 250000,
  // while 0.5ms gives 500. For type, each character is a tap, a blank is the space key 4E, and A
  // and a are both 29.
  const ValidCase cases[] = {
      {"press esc", "press 4F"},
      {"release RETURN", "release 0F"},
      {"press enter", "press 0F"},
      {"tap space", "press 4E; wait; release 4E"},
      {"press f1", "press 49"},
      {"press F5", "press 4D"},
      {"press f6", "press 62"},
      {"press f10", "press 66"},
      {"press help", "press 53"},
      {"press del", "press 43"},
      {"press bs", "press 60"},
      {"press home", "press 40"},
      {"press rollup", "press 58"},
      {"press rolldown", "press 59"},
      {"press up", "press 41"},
      {"press right", "press 42"},
      {"press down", "press 51"},
      {"press left", "press 52"},
      {"press shift", "press 46"},
      {"press ctrl", "press 47"},
      {"press grph", "press 44"},
      {"press xfer", "press 61"},
      {"press ins", "press 67"},
      {"press 1", "press 10"},
      {"press 9", "press 18"},
      {"press 0", "press 19"},
      {"press a", "press 29"},
      {"press Y", "press 22"},
      {"press n", "press 3A"},
      {"press z", "press 35"},
      {"press kp0", "press 00"},
      {"press kp7", "press 07"},
      {"press kp8", "press 08"},
      {"press kp9", "press 09"},
      {"press kp*", "press 0A"},
      {"press kp,", "press 0D"},
      {"press kp-", "press 55"},
      {"press kp/", "press 56"},
      {"press -", "press 1A"},
      {"press yen", "press 1C"},
      {"lock kana on", "lock 45 on"},
      {"lock CAPS off", "lock 57 off"},
      {"wait", "wait"},
      {"wait 3", "wait; wait; wait"},
      {"advance 250", "advance 250000"},
      {"advance 250ms", "advance 250000"},
      {"advance 1.5s", "advance 1500000"},
      {"advance 2.000s", "advance 2000000"},
      {"advance 0.5ms", "advance 500"},
      {"advance 100us", "advance 100"},
      {"advance 0", "advance 0"},
      {"at 3s", "at 3000000"},
      {"clock 23:59:59", "clock 23:59:59"},
      {"clock 7:05:00", "clock 07:05:00"},
      {"shot title-1", "shot title-1"},
      {"shot p03_answer.v2", "shot p03_answer.v2"},
      {"type 12 Ab",
       "press 10; wait; release 10; press 11; wait; release 11; "
       "press 4E; wait; release 4E; press 29; wait; release 29; "
       "press 39; wait; release 39"},
      {"close", "close"},
      {"  PRESS Esc   # trailing comment", "press 4F"},
      {"\tpress esc\r", "press 4F"},
      {"# a comment line", ""},
      {"   ", ""},
      {"expect-exit 0", ""},
  };
  for (const ValidCase& c : cases) EXPECT_EQ(Parse(c.line), c.actions) << c.line;
}

TEST(KeyScript, KeepsOrderAcrossLinesAndReadsExpectedExit) {
  std::string error;
  const std::optional<KeyScript> script =
      ParseKeyScript("# start\nclock 08:00:00\nwait\n\ntap esc\nexpect-exit 3\nshot end\n", error);
  ASSERT_TRUE(script) << error;
  std::string shown;
  for (const ScriptAction& a : script->actions) shown += Show(a) + "; ";
  // The expect-exit line stands between two steps in the script yet leaves no step of its own; its
  // value is kept beside the list.
  EXPECT_EQ(shown, "clock 08:00:00; wait; press 4F; wait; release 4F; shot end; ");
  EXPECT_EQ(script->expected_exit, 3);
  // A script without expect-exit is told apart from one with expect-exit 0: the value stays unset.
  EXPECT_FALSE(ParseKeyScript("wait\n", error)->expected_exit.has_value());
}

// Pairs a script with the message expected for it. In the virtual-time test, error holds just the
// line prefix, or null for a script that must parse.
struct ErrorCase {
  const char* text;
  const char* error;
};

TEST(KeyScript, ReportsTheLineAndWhatIsWrong) {
  const ErrorCase cases[] = {
      {"jump", "line 1: unknown action 'jump'"},
      {"wait\n\n# note\nfoo bar", "line 4: unknown action 'foo'"},
      {"press", "line 1: missing argument: press KEY"},
      {"press esc esc", "line 1: extra text after: press KEY"},
      {"tap", "line 1: missing argument: tap KEY"},
      {"press f11", "line 1: unknown key 'f11'"},
      {"press f0", "line 1: unknown key 'f0'"},
      {"press f01", "line 1: unknown key 'f01'"},
      {"release kp10", "line 1: unknown key 'kp10'"},
      {"press escape", "line 1: unknown key 'escape'"},
      {"lock num on", "line 1: lock takes caps or kana, not 'num'"},
      {"lock caps maybe", "line 1: lock takes on or off, not 'maybe'"},
      {"lock caps", "line 1: missing argument: lock caps|kana on|off"},
      {"wait 0", "line 1: bad count '0'"},
      {"wait x", "line 1: bad count 'x'"},
      {"wait 1 2", "line 1: extra text after: wait [COUNT]"},
      {"advance", "line 1: missing argument: advance DURATION"},
      {"advance 1.5h", "line 1: bad duration '1.5h' (e.g. 250, 250ms, 1.5s, 100us)"},
      {"advance -5", "line 1: bad duration '-5' (e.g. 250, 250ms, 1.5s, 100us)"},
      {"advance 1.", "line 1: bad duration '1.' (e.g. 250, 250ms, 1.5s, 100us)"},
      {"advance .5", "line 1: bad duration '.5' (e.g. 250, 250ms, 1.5s, 100us)"},
      {"advance 0.0005ms", "line 1: bad duration '0.0005ms' (e.g. 250, 250ms, 1.5s, 100us)"},
      {"advance 1.5us", "line 1: bad duration '1.5us' (e.g. 250, 250ms, 1.5s, 100us)"},
      {"advance 9999999999", "line 1: bad duration '9999999999' (e.g. 250, 250ms, 1.5s, 100us)"},
      {"clock 24:00:00", "line 1: bad clock time '24:00:00' (HH:MM:SS, 00:00:00 to 23:59:59)"},
      {"clock 12:60:00", "line 1: bad clock time '12:60:00' (HH:MM:SS, 00:00:00 to 23:59:59)"},
      {"clock 12:00", "line 1: bad clock time '12:00' (HH:MM:SS, 00:00:00 to 23:59:59)"},
      {"clock 12:00:00:", "line 1: bad clock time '12:00:00:' (HH:MM:SS, 00:00:00 to 23:59:59)"},
      {"clock 12::00", "line 1: bad clock time '12::00' (HH:MM:SS, 00:00:00 to 23:59:59)"},
      {"shot ../escape", "line 1: bad shot name '../escape' (letters, digits, - _ . only)"},
      {"shot .hidden", "line 1: bad shot name '.hidden' (letters, digits, - _ . only)"},
      {"shot a/b", "line 1: bad shot name 'a/b' (letters, digits, - _ . only)"},
      {"shot", "line 1: missing argument: shot NAME"},
      {"expect-exit 256", "line 1: bad exit code '256' (0 to 255)"},
      {"expect-exit -1", "line 1: bad exit code '-1' (0 to 255)"},
      {"expect-exit 0\nexpect-exit 0", "line 2: expect-exit given twice"},
      {"type", "line 1: missing argument: type TEXT"},
      {"type a-b", "line 1: type takes digits, letters and blanks, not '-'"},
      {"close now", "line 1: extra text after: close"},
  };
  for (const ErrorCase& c : cases)
    EXPECT_EQ(Parse(c.text), std::string("ERROR ") + c.error) << c.text;
}

// Every blank the format knows (space, tab, form feed, vertical tab, carriage return) works as
// any other: before a line's first word, between words, at the end, and inside the text of
// `type`, where it taps SPACE. A line means the same whichever blanks it is written with.
TEST(KeyScript, EveryBlankSeparatesWordsAlikeForEveryAction) {
  // The list mixes lines that parse with lines that are refused, because a blank must not change
  // an error message either.
  const char* const lines[] = {
      "press esc",      "release return", "tap y",    "type 5",         "type 1 a",
      "lock kana on",   "wait",           "wait 2",   "advance 1.5s",   "at 3s",
      "clock 07:05:00", "shot end",       "close",    "expect-exit 0",  "press esc # note",
      "type",           "type a-b",       "press",    "press esc esc",  "jump",
      "wait 0",         "close now",      "shot a/b", "lock caps maybe"};
  const char* const blanks[] = {" ", "\t", "\f", "\v", "\r"};
  for (const char* line : lines) {
    const std::string expected = Parse(line);
    for (const char* b : blanks) {
      // Two blanks go in front and one at the end: with a tab, "wait 2" becomes tab, tab, wait,
      // tab, 2, tab. For "type 5" the surrounding blanks must not be tapped, as the result has to
      // equal that of the bare line.
      std::string respelled = std::string(b) + b;
      for (const char* c = line; *c != '\0'; ++c) respelled += *c == ' ' ? b : std::string(1, *c);
      respelled += b;
      EXPECT_EQ(Parse(respelled), expected) << EscapeForMessage(respelled);
    }
  }
  // What a leading blank once changed: the text typed, and whether `type` had any.
  EXPECT_EQ(Parse("\f\f\f\ftype 5"), Parse("type 5"));
  EXPECT_EQ(Parse("\ftype"), "ERROR line 1: missing argument: type TEXT");
  EXPECT_EQ(Parse("type\r5"), Parse("type 5"));
  // Two blanks of different kinds in a row must give what two spaces give.
  EXPECT_EQ(Parse("type 1\t\f2"), Parse("type 1  2"));
}

// A file with CRLF line ends reads as its copy with LF ends: the same steps, or the same error
// on the same line; a line of the longest length stays within it with its CR.
TEST(KeyScript, ACrlfFileReadsAsItsLfCopy) {
  // "wait #" is 6 bytes, so this line has exactly kMaxScriptLineBytes; its CR makes it one byte
  // more, and that byte must not count.
  const std::string longest = "wait #" + std::string(kMaxScriptLineBytes - 6, 'x');
  const std::string texts[] = {
      "clock 08:00:00\nwait\n\ntype ab 1\nshot end\nexpect-exit 0\n",
      "wait\n   \n# note\npress nokey\n",
      "wait\n" + longest + "\ntype\n",
      longest + "x\nwait\n",
  };
  for (const std::string& lf : texts) {
    std::string crlf;
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(Parse(crlf), Parse(lf)) << EscapeForMessage(lf);
  }
}

// The virtual time that advance and at steps ask for is bounded when the script is read, so a
// replay always ends soon in real time: each advance adds its duration, an at raises the total
// to its own time, and the line that goes past a day is named.
TEST(KeyScript, RefusesScriptsAskingForMoreThanADayOfVirtualTime) {
  const std::string too_long = "advance and at steps reach past 24 hours of virtual time";
  const ErrorCase cases[] = {
      {"at 86400s", nullptr},
      {"advance 43200s\nadvance 43200s", nullptr},
      {"advance 80000s\nat 3s\nat 86400s", nullptr},
      {"at 86400.000001s", "line 1: "},
      {"at 999999999s", "line 1: "},
      {"advance 43200s\nwait\nadvance 43200s\nadvance 1us", "line 4: "},
      {"at 72000s\nadvance 14401s", "line 2: "},
      {"advance 999999999s\nadvance 999999999s", "line 1: "},
  };
  for (const ErrorCase& c : cases) {
    const std::string parsed = Parse(c.text);
    if (c.error == nullptr) {
      EXPECT_EQ(parsed.find("ERROR"), std::string::npos) << c.text << ": " << parsed;
    } else {
      EXPECT_EQ(parsed, "ERROR " + std::string(c.error) + too_long) << c.text;
    }
  }
}

// Outside text in a message is short and stays on one line, whatever the script holds.
TEST(KeyScript, ErrorsQuoteAShortEscapedPrefixOfTheOffendingText) {
  // A quote keeps the first 40 characters and ends in an ellipsis when more follow, so 4000
  // letters don't fill the message.
  const std::string long_key(4000, 'k');
  const std::string forty_k(40, 'k');
  struct Case {
    // A std::string rather than a const char*, because one case holds a NUL byte, where a C string
    // would end.
    std::string text;
    std::string error;
  };
  // The literal with C2 9B is split because the 1 after it is a hex digit and would be read into
  // the escape. Those two bytes are valid UTF-8 for a control character and are still escaped,
  // while printable text such as 化学式 is quoted as it stands. FF and FE, which can't occur in
  // UTF-8, are escaped one by one.
  const Case cases[] = {
      {"press " + long_key, "line 1: unknown key '" + forty_k + "…'"},
      {"press ab" + std::string(1, '\0') + "cd", "line 1: unknown key 'ab\\0cd'"},
      {"press \x1b[2J", "line 1: unknown key '\\x1B[2J'"},
      {"press \xc2\x9b"
       "1m",
       "line 1: unknown key '\\xC2\\x9B1m'"},
      {"jump\xff\xfe", "line 1: unknown action 'jump\\xFF\\xFE'"},
      {"shot 化学式", "line 1: bad shot name '化学式' (letters, digits, - _ . only)"},
      {"type ab化", "line 1: type takes digits, letters and blanks, not '化'"},
      {"type a\x01", "line 1: type takes digits, letters and blanks, not '\\x01'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.text), "ERROR " + c.error) << c.error;
  }
}

TEST(KeyScript, RefusesOverlongLinesAndTooManySteps) {
  // The limit covers the whole line, comment included: 7 + 4096 = 4103 bytes here.
  const std::string long_comment = "wait # " + std::string(kMaxScriptLineBytes, 'x');
  EXPECT_EQ(Parse("wait\n" + long_comment), "ERROR line 2: longer than 4096 bytes");
  // A line of exactly the limit is fine.
  EXPECT_EQ(Parse("wait #" + std::string(kMaxScriptLineBytes - 6, 'x')), "wait");

  std::string many;
  for (int i = 0; i < 3; ++i) many += "wait 333333\n";
  std::string error;
  ASSERT_TRUE(ParseKeyScript(many, error)) << error;
  EXPECT_EQ(Parse(many + "tap a"), "ERROR line 4: the script has more than 1000000 steps");
  EXPECT_EQ(Parse(many + "wait 2"), "ERROR line 4: the script has more than 1000000 steps");
}

// The list of names (which the browser tests' key names are written from) holds each name once,
// every one a name a script accepts, of every kind.
TEST(KeyScript, KeyNamesAreEveryNameAScriptTakes) {
  std::set<std::string> names;
  for (const std::string& name : KeyNames()) {
    // The second member of insert's result is false when the name was already in the set, which is
    // how a duplicate shows.
    EXPECT_TRUE(names.insert(name).second) << name;
    EXPECT_TRUE(KeyByName(name).has_value()) << name;
  }
  // The loop above checks that listed names are accepted; these samples check that the list itself
  // holds named, function, keypad, letter and digit keys.
  for (const char* name : {"esc", "help", "right", "f10", "kp9", "yen", "a", "0"}) {
    EXPECT_TRUE(names.count(name)) << name;
  }
}

}  // namespace
}  // namespace aromatics
