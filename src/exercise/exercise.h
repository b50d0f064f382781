// What the other subsystems may use of the structure-formula exercise.
#pragma once

#include "state/state.h"

namespace aromatics {

// The program's value of pi, which every ring is computed with.
constexpr float kProgramPi = 3.1415f;
// A ring's size and place: HEN, XCEN, YCEN and PZ.
struct RingSize {
  float HEN, XCEN, YCEN, PZ;
};
// The exercise ring (also the two captured ring images) and the larger ring of the opening.
constexpr RingSize kExerciseRing = {80, 174, 224, 12};
constexpr RingSize kOpeningRing = {115, 203, 224, 20};
inline void SetRingSize(State& s, const RingSize& size) {
  s.ring.HEN = size.HEN;
  s.ring.XCEN = size.XCEN;
  s.ring.YCEN = size.YCEN;
  s.ring.PZ = size.PZ;
}

// Ring geometry and drawing, shared with the opening.
void RingGeometry(State& s, int orientation);
void DrawRing(State& s, Machine& m);

// One problem: its screen, then the keys until it is finished.
void DrawExerciseScreen(State& s, Machine& m);
void ExerciseKeyLoop(State& s, Machine& m);

}  // namespace aromatics
