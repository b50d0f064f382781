// The random-key guard: the real program, run through the replay machinery on seeded random key
// scripts, must end with exit code 0 and show only well-formed screens, whatever is typed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "dump_invariants.h"
#include "host/headless/key_script.h"
#include "host/headless/replay.h"
#include "random_key_script.h"
#include "shell/program.h"

namespace aromatics {
namespace {

// Fixed seeds: every run checks the same scripts. The seeds are split into groups so that the
// suite runs the groups side by side.
constexpr int kGroups = 8;
constexpr uint32_t kSeedsPerGroup = 10;
constexpr int64_t kKeyEventsPerScript = 5000;

std::string ScriptDirectory() {
  return std::string(AROMATICS_BINARY_DIR) + "/random-keys";
}

struct Tally {
  int64_t key_events = 0;  // delivered to the program (a run may end before its last steps)
  int64_t screens = 0;     // text dumps checked
};

// Runs one seed and adds to the tally, or fails the test naming the seed, the kept script and
// the command that replays it.
void RunSeed(uint32_t seed, Tally& tally) {
  const RandomKeyScript random = MakeRandomKeyScript(seed, kKeyEventsPerScript);
  const std::string path = ScriptDirectory() + "/seed-" + std::to_string(seed) + ".keys";
  std::ofstream(path, std::ios::binary) << random.text;
  // Should the run die (a crash, a sanitizer report, a timeout), this line names its script,
  // which is then left in place. ctest shows it only when the test fails.
  std::fprintf(stderr, "seed %u: %s\n", seed, path.c_str());
  std::fflush(stderr);

  std::string fault;
  std::string error;
  const std::optional<KeyScript> script = ParseKeyScript(random.text, error);
  if (!script) {
    fault = "the generated script does not parse: " + error;
  } else {
    const ReplayOutcome out = RunReplayInMemory(*script, [](Machine& m) { return RunProgram(m); });
    tally.key_events += out.key_events;
    tally.screens += static_cast<int64_t>(out.shots.size());
    if (out.exit_code != 0) {
      fault = out.message.empty()
                  ? "the program ended with exit code " + std::to_string(out.exit_code.value_or(-1))
                  : out.message;
    }
    for (const Shot& shot : out.shots) {
      if (!fault.empty()) break;
      const std::string wrong = DumpFault(shot.text);
      if (!wrong.empty()) fault = "shot " + shot.name + ": " + wrong;
    }
  }
  if (!fault.empty()) {
    ADD_FAILURE() << "seed " << seed << ": " << fault
                  << "\n  the script that reproduces it: " << path
                  << "\n  replay it with: " << AROMATICS_BINARY_DIR << "/aromatics-replay " << path
                  << " /tmp/seed-" << seed;
  } else {
    std::filesystem::remove(path);
  }
}

class RandomKeys : public ::testing::TestWithParam<int> {};

TEST_P(RandomKeys, EndWithExitCodeZeroAndWellFormedScreens) {
  std::filesystem::create_directories(ScriptDirectory());
  const uint32_t first = static_cast<uint32_t>(GetParam()) * kSeedsPerGroup;
  const auto start = std::chrono::steady_clock::now();
  Tally tally;
  for (uint32_t seed = first; seed < first + kSeedsPerGroup; ++seed) RunSeed(seed, tally);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("seeds %u..%u: %lld key events delivered, %lld screens checked, %.1f s\n", first,
              first + kSeedsPerGroup - 1, static_cast<long long>(tally.key_events),
              static_cast<long long>(tally.screens), seconds);
  // A run that leaves early (N at the end of the course) delivers fewer than its script holds;
  // the groups together must still deliver at least 200,000.
  EXPECT_GE(tally.key_events, 200'000 / kGroups);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomKeys, ::testing::Range(0, kGroups),
                         [](const ::testing::TestParamInfo<int>& info) {
                           const int first = info.param * static_cast<int>(kSeedsPerGroup);
                           return std::to_string(first) + "_to_" +
                                  std::to_string(first + static_cast<int>(kSeedsPerGroup) - 1);
                         });

}  // namespace
}  // namespace aromatics
