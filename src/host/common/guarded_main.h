// The body of every host's main(): the program run so that a fault of its own becomes a message
// and an exit code, and the exit codes the hosts' programs share.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace aromatics {

// The program ended (Terminate, or Y to the quit question).
constexpr int kExitEnded = 0;
// The host could not do its part: no display to open, or a replay that did not go as its script
// expects.
constexpr int kExitFailed = 1;
// The command line (or the replay's script or output folder) is wrong.
constexpr int kExitUsage = 2;
// The program failed with an error of its own (a state its own flow never reaches), told apart
// from the hosts' own failures.
constexpr int kProgramErrorExitCode = 70;

// The one line that tells a fault of the program itself: "program error: WHAT".
std::string ProgramErrorMessage(const std::exception& fault);

// Writes --help's or --version's text to stdout and returns the exit code: kExitEnded, or, when
// the text cannot be written (a full disk, a closed pipe), kExitFailed after one line on stderr
// that names `program`: "PROGRAM: cannot write to the standard output: REASON".
int WriteStandardOutput(const char* program, const std::string& text);

// Runs the program and returns its exit code; when it fails with an exception, sets `error` to
// ProgramErrorMessage of it and returns kProgramErrorExitCode.
int RunGuarded(const std::function<int()>& program, std::string& error);

}  // namespace aromatics
