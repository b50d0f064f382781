// The program's entry point: the command line, then the machine on the desktop host.
#include <cstdio>
#include <exception>
#include <string>

#include "display/machine.h"
#include "host/sdl/command_line.h"
#include "host/sdl/sdl_host.h"
#include "shell/program.h"

namespace {

// Exit codes besides the program's own 0 and kProgramErrorExitCode.
constexpr int kExitNoDisplay = 1;
constexpr int kExitUsage = 2;

}  // namespace

int main(int argc, char** argv) {
  const aromatics::CommandLine line = aromatics::ParseCommandLine(argc, argv);
  switch (line.action) {
    case aromatics::CommandLine::Action::kError:
      std::fprintf(stderr, "%s\n", line.error.c_str());
      return kExitUsage;
    case aromatics::CommandLine::Action::kHelp:
      std::fputs(aromatics::HelpText().c_str(), stdout);
      return 0;
    case aromatics::CommandLine::Action::kVersion:
      std::fputs(aromatics::VersionText().c_str(), stdout);
      return 0;
    case aromatics::CommandLine::Action::kRun:
      break;
  }

  aromatics::SdlHost host;
  std::string error;
  bool scale_refused = false;
  if (!host.Open({line.full_screen, line.scale}, error, &scale_refused)) {
    std::fprintf(stderr, "aromatics: %s\n", error.c_str());
    return scale_refused ? kExitUsage : kExitNoDisplay;
  }
  aromatics::Machine machine(host);
  try {
    return aromatics::RunProgram(machine);
  } catch (const std::exception& e) {
    // A fault of the program itself (a state its own flow never reaches): say so and stop.
    std::fprintf(stderr, "aromatics: program error: %s\n", e.what());
    return aromatics::kProgramErrorExitCode;
  }
}
