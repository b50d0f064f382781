// The shell's own pieces: the run frame, start-up and the quit question, for the folder and tests.
#pragma once

#include <functional>

#include "shell/program.h"
#include "state/state.h"

namespace aromatics {

// The frame RunProgram is built on: for every run a fresh state, start-up steps 1..4 with the
// quit trap bound to that state, then `routine`; Restart runs it all again; Terminate, or the
// routine returning, ends it.
int RunShell(Machine& m, const std::function<void(State&, Machine&)>& routine);

// Start-up steps 1..4 on a fresh state: console, both pages blank, tables declared, trap armed.
void StartUp(State& s, Machine& m);
// The quit question that the f·1 trap runs; it keeps its own key text and highlight values.
void ConfirmQuit(State& s, Machine& m);

}  // namespace aromatics
