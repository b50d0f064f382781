// What the other subsystems may use of the structure-formula exercise.
#pragma once

#include "state/state.h"

namespace aromatics {

// Ring geometry and drawing, shared with the opening.
void RingGeometry(State& s, int orientation);
void DrawRing(State& s, Machine& m);

// One problem: its screen, then the keys until it is finished.
void DrawExerciseScreen(State& s, Machine& m);
void ExerciseKeyLoop(State& s, Machine& m);

}  // namespace aromatics
