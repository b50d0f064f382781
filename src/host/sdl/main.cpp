// The program's entry point: the command line, then the machine on the desktop host.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "display/machine.h"
#include "host/common/guarded_main.h"
#include "host/sdl/command_line.h"
#include "host/sdl/sdl_host.h"
#include "shell/program.h"

namespace {

// Writes --help's or --version's text to stdout; the exit code, which tells a failed write (a
// full disk, a closed pipe) with one line on stderr.
int WriteOut(const std::string& text) {
  const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
  if (written && !std::ferror(stdout)) return aromatics::kExitEnded;
  std::fprintf(stderr, "aromatics: cannot write to the standard output: %s\n",
               std::strerror(errno));
  return aromatics::kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
  const aromatics::CommandLine line = aromatics::ParseCommandLine(argc, argv);
  switch (line.action) {
    case aromatics::CommandLine::Action::kError:
      std::fprintf(stderr, "%s\n", line.error.c_str());
      return aromatics::kExitUsage;
    case aromatics::CommandLine::Action::kHelp:
      return WriteOut(aromatics::HelpText());
    case aromatics::CommandLine::Action::kVersion:
      return WriteOut(aromatics::VersionText());
    case aromatics::CommandLine::Action::kRun:
      break;
  }

  aromatics::SdlHost host;
  std::string error;
  if (!host.OpenDisplay(error)) {
    std::fprintf(stderr, "aromatics: %s\n", error.c_str());
    return aromatics::kExitFailed;
  }
  if (!host.OpenWindow({line.full_screen, line.scale, line.integer_scale}, error)) {
    std::fprintf(stderr, "aromatics: %s\n", error.c_str());
    // A scale the display cannot take is a wrong command line, and so is any start on a display
    // too small for the screen.
    const bool refused = host.DisplayTooSmall() || line.scale > host.LargestScale(line.full_screen);
    return refused ? aromatics::kExitUsage : aromatics::kExitFailed;
  }
  aromatics::Machine machine(host);
  machine.SetSteadyBlink(line.no_blink);
  const int exit_code =
      aromatics::RunGuarded([&] { return aromatics::RunProgram(machine); }, error);
  if (!error.empty()) std::fprintf(stderr, "aromatics: %s\n", error.c_str());
  return exit_code;
}
