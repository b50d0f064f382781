// Replaying a key script against the program in the headless host: the replay tool's core.
#pragma once

#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "display/machine.h"
#include "host/headless/headless_host.h"
#include "host/headless/key_script.h"

namespace aromatics {

struct ReplayOutcome {
  // 0: the program ended with the expected exit code, or, without expect-exit, every step of
  // the script ran; 1: wrong exit code, script exhausted while an exit was expected, steps left
  // over, or no progress; 2: the replay could not be carried out (output not writable);
  // kProgramErrorExitCode (70): the program failed with an error of its own; 128 + N: stopped
  // by signal N.
  int status = 0;
  std::string message;           // one line, empty on success
  std::optional<int> exit_code;  // when the program ended
  std::vector<Shot> shots;       // RunReplayInMemory only: every shot taken, in order
  int64_t key_events = 0;        // presses, releases and lock changes delivered
};

using ProgramFunction = std::function<int(Machine&)>;

// Runs `program` on a fresh machine in a headless host fed by the script, writing the shots
// into `out_dir` (created when missing) and keeping none of them. An empty `out_dir` names no
// directory and is refused (status 2) before the program starts. Once `*stop_signal` (when
// given) holds a signal's number, the run stops after the shot being written, with status
// 128 + that number.
ReplayOutcome RunReplay(KeyScript script, const std::string& out_dir,
                        const ProgramFunction& program,
                        const volatile std::sig_atomic_t* stop_signal = nullptr);
// For tests: the same run, writing nothing and keeping every shot in the outcome.
ReplayOutcome RunReplayInMemory(KeyScript script, const ProgramFunction& program);

}  // namespace aromatics
