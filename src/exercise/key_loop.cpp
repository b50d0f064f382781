// The exercise key loop: waits for a key, then runs every held-key test and the digit entry.
#include "exercise/exercise.h"
#include "exercise/exercise_internal.h"
#include "flow/flow.h"
#include "state/idioms.h"

namespace aromatics {

void ExerciseKeyLoop(State& s, Machine& m) {
  ExerciseState& e = s.exercise;
  for (;;) {
    e.I_S = AwaitKey(m);
    // Every test reads the rows as they are now; each passing test acts and the later ones
    // still run, so → and ↓ held together move the cursor twice.
    if (held::Right(m)) CursorNext(s, m);
    if (held::Left(m)) CursorPrevious(s, m);
    if (held::Up(m)) CursorPrevious(s, m);
    if (held::Down(m)) CursorNext(s, m);
    if (held::Del(m)) ClearPosition(s, m);
    if (held::Space(m)) ShowHint(s, m);
    if (held::Esc(m)) {
      GradeAnswer(s, m);
      if (e.IOK == 1) {
        ExplainCompound(s, m);
        FinishProblem(s, m);
        return;
      }
    }
    if (held::Help(m)) {
      m.EditMeaning().problem.outcome = ProblemOutcome::kShown;
      ShowAnswer(s, m);
      ExplainCompound(s, m);
      FinishProblem(s, m);
      return;
    }
    if (!e.I_S.empty() && e.I_S[0] >= '1' && e.I_S[0] <= '9') EnterSubstituent(s, m);
  }
}

}  // namespace aromatics
