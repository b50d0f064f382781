// What the other subsystems may use of the opening sequence.
#pragma once

#include "state/state.h"

namespace aromatics {

void CaptureRingImages(State& s, Machine& m);
void OpeningRingParameters(State& s);
void OpeningAnimation(State& s, Machine& m);
void TitleScreen(State& s, Machine& m);

}  // namespace aromatics
