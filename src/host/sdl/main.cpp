// The program's entry point: the machine on the desktop host.
#include <cstdio>
#include <exception>
#include <string>

#include "display/machine.h"
#include "host/sdl/sdl_host.h"
#include "shell/program.h"

int main() {
  aromatics::SdlHost host;
  std::string error;
  if (!host.Open(error)) {
    std::fprintf(stderr, "aromatics: %s\n", error.c_str());
    return 1;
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
