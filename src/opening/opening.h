// What the other subsystems may use of the opening sequence.
#pragma once

#include "state/state.h"

namespace aromatics {

// The two ring images of the celebration, drawn out of sight and captured, once per run.
void CaptureRingImages(State& s, Machine& m);
// The flipping rings, then the title screen up to the learner's SPACE, then both pages cleared.
void OpeningAnimation(State& s, Machine& m);

}  // namespace aromatics
