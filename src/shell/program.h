// The program as the hosts run it.
#pragma once

#include "display/machine.h"

namespace aromatics {

// Runs the program on the machine until it terminates; returns the exit code (0).
// A restart builds a fresh state and runs start-up again.
int RunProgram(Machine& m);

}  // namespace aromatics
