// The opening: a yellow ring on page 0 and a green one on page 1, shown in turn, then the title.
#include "exercise/exercise.h"
#include "opening/opening.h"
#include "opening/opening_internal.h"

namespace aromatics {

void OpeningRingParameters(State& s) {
  SetRingSize(s, kOpeningRing);
  s.ring.PI = kProgramPi;
  s.opening.WW = 1500;
}

void OpeningAnimation(State& s, Machine& m) {
  RingState& r = s.ring;
  OpeningState& o = s.opening;
  OpeningRingParameters(s);

  // Vertex at the top, yellow, on page 0.
  RingGeometry(s, 1);
  m.SetScreen(screen::kMode640x400, 2, 0, screen::kShowNothing);
  m.ClearScreen(ClearMode::kTextAndGraphics);
  r.CCC = 6;
  r.DP = 1;
  DrawRing(s, m);

  // Flat top, green, on page 1.
  RingGeometry(s, 2);
  m.SetScreen(screen::kMode640x400, 2, 1, screen::kShowNothing);
  m.ClearScreen(ClearMode::kTextAndGraphics);
  r.CCC = 4;
  r.DP = 2;
  DrawRing(s, m);

  // Ten showings of the yellow ring and nine of the green one, yellow first and last.
  o.REPI = 0;
  for (;;) {
    o.REPI = o.REPI + 1;
    m.SetScreen(screen::kMode640x400, 1, 1, screen::kShowPage0);
    if (o.REPI == 10) break;
    m.Pause(o.WW);
    m.SetScreen(screen::kMode640x400, 1, 0, screen::kShowPage1);
    m.Pause(o.WW);
  }

  // The title builds up over the yellow ring, which stays in view.
  TitleScreen(s, m);

  m.SetScreen(screen::kMode640x400, 2, 0, screen::kShowNothing);
  m.ClearScreen(ClearMode::kTextAndGraphics);
  m.SetScreen(screen::kMode640x400, 2, 1, screen::kShowNothing);
  m.ClearScreen(ClearMode::kTextAndGraphics);
}

}  // namespace aromatics
