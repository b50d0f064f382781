// The replay tool's whole run on the whole-course example script, with and without writing its
// shots (each run into a fresh folder, as the tool meets it); "virtual_x" is how many times
// faster than its virtual time the script runs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/headless/key_script.h"
#include "host/headless/replay.h"
#include "shell/program.h"

namespace aromatics {
namespace {

KeyScript ExampleScript() {
  std::string text, error;
  const std::string path =
      std::string(AROMATICS_SOURCE_DIR) + "/tools/replay/examples/whole-course.keys";
  if (!ReadKeyScriptFile(path, text, error)) std::abort();
  std::optional<KeyScript> script = ParseKeyScript(text, error);
  if (!script) std::abort();
  return *script;
}

int Program(Machine& m) {
  return RunProgram(m);
}

// `write`: the shots go to a directory as the tool writes them; otherwise they are left out.
void ReplayCourse(benchmark::State& state, bool write) {
  KeyScript script = ExampleScript();
  // The virtual time the run takes: the moment of its last shot, just before the last key.
  const ReplayOutcome probe = RunReplayInMemory(script, Program);
  if (probe.status != 0 || probe.shots.empty()) {
    state.SkipWithError(probe.message.c_str());
    return;
  }
  const double virtual_seconds = static_cast<double>(probe.shots.back().at_micros) / 1e6;
  if (!write) {
    std::erase_if(script.actions,
                  [](const ScriptAction& a) { return a.kind == ScriptAction::Kind::kShot; });
  }
  const char* tmp = std::getenv("TMPDIR");
  const std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/aromatics-replay-bench-" +
                           std::to_string(static_cast<long>(getpid())) + "-";
  long run = 0;
  for (auto _ : state) {
    // A folder that does not exist yet; making and removing it is not timed.
    state.PauseTiming();
    const std::string dir = write ? base + std::to_string(++run) : "";
    if (write) std::filesystem::remove_all(dir);
    state.ResumeTiming();
    const ReplayOutcome out =
        write ? RunReplay(script, dir, Program) : RunReplayInMemory(script, Program);
    state.PauseTiming();
    if (write) std::filesystem::remove_all(dir);
    state.ResumeTiming();
    if (out.status != 0) state.SkipWithError(out.message.c_str());
  }
  state.counters["virtual_x"] =
      benchmark::Counter(virtual_seconds, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ReplayCourseWritingShots(benchmark::State& s) {
  ReplayCourse(s, true);
}
void BM_ReplayCourseWithoutShots(benchmark::State& s) {
  ReplayCourse(s, false);
}
BENCHMARK(BM_ReplayCourseWritingShots)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReplayCourseWithoutShots)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace aromatics
