// What the other subsystems may use of the problem flow.
#pragma once

#include "state/state.h"

namespace aromatics {

void SelectProblem(State& s, Machine& m);
void ExplainCompound(State& s, Machine& m);
void FinishProblem(State& s, Machine& m);

// The pieces of the selection, for tests.
//
// The compound a draw r (0 ≤ r < 1) names before the search: ⌊r × MMAX + 0.5⌋, 0..MMAX.
float DrawnCompound(float r, float mmax);
// The search from `start`: upwards through 1..MMAX, 0 standing for MMAX, wrapping from MMAX to 1,
// to the first compound with SUMI = 0. Every compound asked is a program error (std::logic_error),
// never an endless search.
float FindUnaskedCompound(const Numbers<30>& sumi, float mmax, float start);
// The seed of a clock text hh:mm:ss: hours + minutes + seconds.
int ClockSeed(const std::string& clock_text);

}  // namespace aromatics
