// The opening's own routines, used inside the folder and by its tests.
#pragma once

#include "opening/opening.h"

namespace aromatics {

// The ring parameters of the opening size and the pause between two flips.
void OpeningRingParameters(State& s);
// The title over the yellow ring, the typed introduction, the tables loaded, the SPACE prompt.
void TitleScreen(State& s, Machine& m);

}  // namespace aromatics
