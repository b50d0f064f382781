// libFuzzer target for the whole replay: a script that parses runs the real program, which must
// end as a replay does (never with a program error) and show only well-formed screens.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "host/dump_invariants.h"
#include "host/headless/key_script.h"
#include "host/headless/replay.h"
#include "shell/program.h"

namespace {

// Scripts asking for more virtual time or more shots than this are left out, so that every run
// stays short and small; the parser's own target covers its bounds.
constexpr int64_t kMaxFuzzVirtualMicros = int64_t{10} * 60 * 1'000'000;
constexpr size_t kMaxFuzzShots = 32;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace aromatics;
  std::string error;
  std::optional<KeyScript> script =
      ParseKeyScript(std::string(reinterpret_cast<const char*>(data), size), error);
  if (!script) return 0;
  int64_t asked = 0;
  size_t shots = 0;
  for (const ScriptAction& a : script->actions) {
    if (a.kind == ScriptAction::Kind::kAdvance) asked += a.micros;
    if (a.kind == ScriptAction::Kind::kAdvanceTo) asked = std::max(asked, a.micros);
    if (a.kind == ScriptAction::Kind::kShot) ++shots;
  }
  if (asked > kMaxFuzzVirtualMicros || shots > kMaxFuzzShots) return -1;  // not kept in the corpus

  const ReplayOutcome out =
      RunReplayInMemory(std::move(*script), [](Machine& m) { return RunProgram(m); });
  if (out.status != 0 && out.status != 1) {
    std::fprintf(stderr, "replay status %d: %s\n", out.status, out.message.c_str());
    std::abort();
  }
  for (const Shot& shot : out.shots) {
    const std::string fault = DumpFault(shot.text);
    if (!fault.empty()) {
      std::fprintf(stderr, "shot %s: %s\n", shot.name.c_str(), fault.c_str());
      std::abort();
    }
  }
  return 0;
}
