// Replaying a key script: one run of a program, its outcome judged against the script.
#include "host/headless/replay.h"

#include <csignal>
#include <exception>
#include <filesystem>
#include <system_error>

#include "host/common/guarded_main.h"
#include "host/quoting/quoted_text.h"

namespace aromatics {
namespace {

std::string SignalName(int signal) {
  if (signal == SIGINT) return "SIGINT";
  if (signal == SIGTERM) return "SIGTERM";
  return "signal " + std::to_string(signal);
}

// Runs the program on the prepared host and judges how it ended against the script.
ReplayOutcome RunAndJudge(const KeyScript& script, HeadlessHost& host, Machine& machine,
                          const ProgramFunction& program) {
  ReplayOutcome outcome;
  try {
    outcome.exit_code = program(machine);
  } catch (const ScriptExhausted& e) {
    if (e.cause == ScriptExhausted::Cause::kScriptDone && !script.expected_exit) return outcome;
    outcome.status = kExitFailed;
    outcome.message = e.Describe();
    if (script.expected_exit) {
      outcome.message += " (expected exit code " + std::to_string(*script.expected_exit) + ")";
    }
    return outcome;
  } catch (const ReplayStopped& e) {
    outcome.status = 128 + e.signal;
    outcome.message = "stopped by " + SignalName(e.signal);
    return outcome;
  } catch (const ShotWriteError& e) {
    outcome.status = kExitUsage;
    outcome.message = EscapeForMessage(e.what());  // the output path may hold anything
    return outcome;
  } catch (const std::exception& e) {
    // A fault of the program itself, told apart from a replay that could not be carried out.
    outcome.status = kProgramErrorExitCode;
    outcome.message = ProgramErrorMessage(e);
    return outcome;
  }

  const std::string ended =
      "the program ended with exit code " + std::to_string(*outcome.exit_code);
  if (script.expected_exit) {
    if (*outcome.exit_code != *script.expected_exit) {
      outcome.status = kExitFailed;
      outcome.message = ended + ", expected " + std::to_string(*script.expected_exit);
    }
  } else if (!host.ScriptDone()) {
    outcome.status = kExitFailed;
    outcome.message = ended + " with " + std::to_string(host.StepsLeft()) + " script steps left";
  }
  return outcome;
}

// One run; the shots are written into `out_dir`, or kept when it is empty.
ReplayOutcome Run(KeyScript script, const std::string& out_dir, const ProgramFunction& program,
                  const volatile std::sig_atomic_t* stop_signal) {
  HeadlessHost host;
  host.StopWhenSet(stop_signal);
  Machine machine(host);
  host.SetShotDirectory(out_dir);
  // Written shots are forgotten, so that a script of any length runs in the same memory.
  host.KeepShots(out_dir.empty());
  host.TakeScript(std::move(script.actions));
  ReplayOutcome outcome = RunAndJudge(script, host, machine, program);
  // A course left before its end still has its card beside the shots.
  if (outcome.status < kExitUsage) {
    try {
      host.FinishResult();
    } catch (const ShotWriteError& e) {
      outcome.status = kExitUsage;
      outcome.message = EscapeForMessage(e.what());
    }
  }
  outcome.shots = host.shots();
  outcome.key_events = host.key_events();
  return outcome;
}

}  // namespace

ReplayOutcome RunReplay(KeyScript script, const std::string& out_dir,
                        const ProgramFunction& program,
                        const volatile std::sig_atomic_t* stop_signal) {
  ReplayOutcome refused;
  refused.status = kExitUsage;
  if (out_dir.empty()) {
    refused.message = "the output directory is an empty name";
    return refused;
  }
  std::error_code ec;
  std::filesystem::create_directories(out_dir, ec);
  if (ec || !std::filesystem::is_directory(out_dir)) {
    refused.message = "cannot create " + EscapeForMessage(out_dir) + ": " +
                      (ec ? ec.message() : "not a directory");
    return refused;
  }
  return Run(std::move(script), out_dir, program, stop_signal);
}

ReplayOutcome RunReplayInMemory(KeyScript script, const ProgramFunction& program) {
  return Run(std::move(script), "", program, nullptr);
}

}  // namespace aromatics
