// libFuzzer target for the key-script parser: any bytes are refused with one line naming a line
// of the script, or parsed; the blanks a line is written with, and CRLF line ends, change nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "host/headless/key_script.h"

namespace aromatics {
namespace {

bool SameAction(const ScriptAction& a, const ScriptAction& b) {
  return a.kind == b.kind && a.key == b.key && a.on == b.on && a.tap_tail == b.tap_tail &&
         a.clock.hours == b.clock.hours && a.clock.minutes == b.clock.minutes &&
         a.clock.seconds == b.clock.seconds && a.micros == b.micros && a.Name() == b.Name();
}

// What a parse gave, in a form two parses compare by.
struct Parsed {
  std::optional<KeyScript> script;
  std::string error;
};

Parsed ParseText(const std::string& text) {
  Parsed p;
  p.script = ParseKeyScript(text, p.error);
  return p;
}

void Fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "%s (%zu bytes of input)\n", what, text.size());
  std::abort();
}

void ExpectSame(const Parsed& a, const Parsed& b, const char* what, const std::string& text) {
  if (a.script.has_value() != b.script.has_value()) Fail(what, text);
  if (!a.script) {
    if (a.error != b.error) Fail(what, text);
    return;
  }
  if (a.script->expected_exit != b.script->expected_exit ||
      a.script->actions.size() != b.script->actions.size()) {
    Fail(what, text);
  }
  for (size_t i = 0; i < a.script->actions.size(); ++i) {
    if (!SameAction(a.script->actions[i], b.script->actions[i])) Fail(what, text);
  }
}

}  // namespace
}  // namespace aromatics

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace aromatics;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Parsed parsed = ParseText(text);
  if (!parsed.script) {
    // One line that names the line of the script.
    if (parsed.error.rfind("line ", 0) != 0 || parsed.error.find('\n') != std::string::npos) {
      Fail("an error message that is not one line naming a line", text);
    }
  } else {
    int64_t asked = 0;
    for (const ScriptAction& a : parsed.script->actions) {
      if (a.kind == ScriptAction::Kind::kAdvance) asked += a.micros;
      if (a.kind == ScriptAction::Kind::kAdvanceTo) asked = std::max(asked, a.micros);
    }
    if (asked > kMaxScriptVirtualMicros) Fail("more virtual time than the bound", text);
  }
  // The same script written with CRLF line ends, and with another blank for every space.
  if (text.find('\r') == std::string::npos) {
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ExpectSame(parsed, ParseText(crlf), "a CRLF copy that parses differently", text);
  }
  for (char blank : {'\t', '\f', '\v', '\r'}) {
    if (text.find(blank) != std::string::npos) continue;
    std::string respelled = text;
    for (char& c : respelled) {
      if (c == ' ') c = blank;
    }
    ExpectSame(parsed, ParseText(respelled), "another blank that changes the meaning", text);
  }
  return 0;
}
