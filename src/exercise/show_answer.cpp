// Showing the answer: every position filled from the stored arrangement of the answer key.
#include "exercise/exercise.h"
#include "exercise/exercise_internal.h"

namespace aromatics {

void ShowAnswer(State& s, Machine& m) {
  ExerciseState& e = s.exercise;
  const RingState& r = s.ring;
  EraseCursor(s, m);
  for (e.KNUM = 1; e.KNUM <= 6; e.KNUM = e.KNUM + 1) {
    const size_t k = exercise_detail::Index(e.KNUM);
    e.I_S = NumberText(s.flow.SEIKAI[k][1]);
    e.KX1_V = r.KX1[k];
    e.KY1_V = r.KY1[k];
    e.KX2_V = r.KX2[k];
    e.KY2_V = r.KY2[k];
    // Whatever stub the position had goes, and the ring's vertex pixel comes back.
    m.DrawLine(e.KX1_V, e.KY1_V, e.KX2_V, e.KY2_V, 0, LineKind::kLine);
    m.PlotPixel(e.KX1_V, e.KY1_V, 6);
    EnterSubstituent(s, m);
    if (e.ANS != 0) m.DrawLine(e.KX1_V, e.KY1_V, e.KX2_V, e.KY2_V, 6, LineKind::kLine);
  }
}

}  // namespace aromatics
