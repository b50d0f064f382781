// Placeholders for the opening routines until they are written.
#include "opening/opening.h"

namespace aromatics {

void CaptureRingImages(State&, Machine&) {}
void OpeningRingParameters(State&) {}
void OpeningAnimation(State&, Machine&) {}
void TitleScreen(State&, Machine&) {}

}  // namespace aromatics
