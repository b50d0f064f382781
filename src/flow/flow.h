// What the other subsystems may use of the problem flow.
#pragma once

#include "shell/state.h"

namespace aromatics {

void SelectProblem(State& s, Machine& m);
void ExplainCompound(State& s, Machine& m);
void FinishProblem(State& s, Machine& m);

}  // namespace aromatics
