// The program's entry point: the command line, then the machine on the desktop host.
#include <cstdio>
#include <string>

#include "display/machine.h"
#include "host/common/guarded_main.h"
#include "host/sdl/command_line.h"
#include "host/sdl/sdl_host.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  const aromatics::CommandLine line = aromatics::ParseCommandLine(argc, argv);
  switch (line.action) {
    case aromatics::CommandLine::Action::kError:
      std::fprintf(stderr, "%s\n", line.error.c_str());
      return aromatics::kExitUsage;
    case aromatics::CommandLine::Action::kHelp:
      std::fputs(aromatics::HelpText().c_str(), stdout);
      return aromatics::kExitEnded;
    case aromatics::CommandLine::Action::kVersion:
      std::fputs(aromatics::VersionText().c_str(), stdout);
      return aromatics::kExitEnded;
    case aromatics::CommandLine::Action::kRun:
      break;
  }

  aromatics::SdlHost host;
  std::string error;
  if (!host.OpenDisplay(error)) {
    std::fprintf(stderr, "aromatics: %s\n", error.c_str());
    return aromatics::kExitFailed;
  }
  if (!host.OpenWindow({line.full_screen, line.scale}, error)) {
    std::fprintf(stderr, "aromatics: %s\n", error.c_str());
    // A scale the display cannot take is a wrong command line.
    return line.scale > host.LargestScale() ? aromatics::kExitUsage : aromatics::kExitFailed;
  }
  aromatics::Machine machine(host);
  const int exit_code =
      aromatics::RunGuarded([&] { return aromatics::RunProgram(machine); }, error);
  if (!error.empty()) std::fprintf(stderr, "aromatics: %s\n", error.c_str());
  return exit_code;
}
