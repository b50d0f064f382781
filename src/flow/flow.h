// What the other subsystems may use of the problem flow.
#pragma once

#include "state/state.h"

namespace aromatics {

// The preparing notice, a random compound not asked yet and its answer key.
void SelectProblem(State& s, Machine& m);
// The explanation of the current compound, when the learner asks for it.
void ExplainCompound(State& s, Machine& m);
// The RETURN prompt, or after the last compound the end of the practice.
void FinishProblem(State& s, Machine& m);

}  // namespace aromatics
