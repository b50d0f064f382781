// The desktop program's command line: options, their errors and the help text.
#pragma once

#include <string>

namespace aromatics {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kError };
  Action action = Action::kRun;
  bool start_full_screen = false;  // --fullscreen: the window opens in full screen
  int scale = 0;                   // 0: the largest that fits the display
  bool integer_scale = false;      // whole scales only, never a sharp picture
  bool no_blink = false;           // blinking text shows steadily (Machine::SetSteadyBlink)
  std::string report;              // the file the result card goes to; empty: standard output
  std::string error;  // for kError: one line naming the bad argument, without a newline
};

// Smallest and largest scale --scale accepts.
constexpr int kMinScale = 1;
constexpr int kMaxScale = 8;

// Reads the options (ReadArguments: it may be called again).
// Every argument is read before anything is decided: a bad one anywhere gives kError, even
// after --help.
CommandLine ParseCommandLine(int argc, char** argv);

// What --help prints, and what --version prints (both end with a newline).
std::string HelpText();
std::string VersionText();

}  // namespace aromatics
