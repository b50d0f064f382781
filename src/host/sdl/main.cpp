// The program's entry point: the command line, then the machine on the desktop host.
#include <csignal>
#include <cstdio>
#include <string>

#include "display/machine.h"
#include "host/common/command_line.h"
#include "host/common/guarded_main.h"
#include "host/sdl/result_report.h"
#include "host/sdl/sdl_host.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  const aromatics::CommandLine line = aromatics::ParseCommandLine(argc, argv);
  switch (line.action) {
    case aromatics::CommandLine::Action::kError:
      std::fprintf(stderr, "%s\n", line.error.c_str());
      return aromatics::kExitUsage;
    case aromatics::CommandLine::Action::kHelp:
      return aromatics::WriteStandardOutput("aromatics", aromatics::HelpText());
    case aromatics::CommandLine::Action::kVersion:
      return aromatics::WriteStandardOutput("aromatics", aromatics::VersionText());
    case aromatics::CommandLine::Action::kRun:
      break;
  }

  // A reader of the standard output that has gone away makes a write fail with a message, not
  // the program end in the middle of a course.
  std::signal(SIGPIPE, SIG_IGN);
  std::string error;
  aromatics::ResultReport report;
  if (!line.report.empty() && !report.OpenFile(line.report, error)) {
    std::fprintf(stderr, "aromatics: %s\n", error.c_str());
    return aromatics::kExitUsage;
  }

  aromatics::SdlHost host;
  if (!host.OpenDisplay(error)) {
    std::fprintf(stderr, "aromatics: %s\n", error.c_str());
    return aromatics::kExitFailed;
  }
  if (!host.OpenWindow({line.start_full_screen, line.scale, line.integer_scale}, error)) {
    std::fprintf(stderr, "aromatics: %s\n", error.c_str());
    // A scale the display cannot take is a wrong command line, and so is any start on a display
    // too small for the screen.
    const bool refused =
        host.DisplayTooSmall() || line.scale > host.LargestScale(line.start_full_screen);
    return refused ? aromatics::kExitUsage : aromatics::kExitFailed;
  }
  host.SetMeaningListener([&report](const aromatics::ScreenMeaning& m) { report.Take(m); });
  aromatics::Machine machine(host);
  machine.SetSteadyBlink(line.no_blink);
  int exit_code = aromatics::RunGuarded([&] { return aromatics::RunProgram(machine); }, error);
  if (!error.empty()) std::fprintf(stderr, "aromatics: %s\n", error.c_str());
  report.Finish();
  if (!report.error().empty()) {
    // The course went as it should, but the card asked for was lost.
    std::fprintf(stderr, "aromatics: %s\n", report.error().c_str());
    if (exit_code == aromatics::kExitEnded) exit_code = aromatics::kExitFailed;
  }
  return exit_code;
}
