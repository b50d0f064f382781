// The two ring images of the celebration, drawn at exercise size out of sight and captured.
#include "exercise/exercise.h"
#include "opening/opening.h"
#include "state/layout.h"

namespace aromatics {

void CaptureRingImages(State& s, Machine& m) {
  RingState& r = s.ring;
  s.opening.B1 = ImageBuffer(kRingImageWords);
  s.opening.B2 = ImageBuffer(kRingImageWords);
  SetRingSize(s, kExerciseRing);
  r.PI = kProgramPi;

  // Start-up left page 1 active and no page on view: the drawing is never seen.
  m.SetScreen(screen::kMode640x400, 1);
  m.ClearScreen(ClearMode::kTextAndGraphics);
  r.CCC = 6;
  r.DP = 1;
  RingGeometry(s, 1);
  DrawRing(s, m);
  CaptureImage(m, kRingImageArea, s.opening.B1);

  m.ClearScreen(ClearMode::kTextAndGraphics);
  r.CCC = 4;
  r.DP = 2;
  RingGeometry(s, 2);
  DrawRing(s, m);
  CaptureImage(m, kRingImageArea, s.opening.B2);
}

}  // namespace aromatics
