// Placeholders for the exercise routines until they are written.
#include "exercise/exercise.h"

namespace aromatics {

// Empty bodies that let callers link while State and Machine stay untouched; the signatures equal
// those of the working routines, so a program can link only one definition of each.
void RingGeometry(State&, int) {}
void DrawRing(State&, Machine&) {}
void SlotGeometry(State&) {}
void DrawExerciseScreen(State&, Machine&) {}
void ShowScore(State&, Machine&) {}
// Returns at once without waiting for a key, so the caller moves on with nothing graded or
// finished.
void ExerciseKeyLoop(State&, Machine&) {}
void DrawCursor(State&, Machine&) {}
void EraseCursor(State&, Machine&) {}
void CursorNext(State&, Machine&) {}
void CursorPrevious(State&, Machine&) {}
void EnterSubstituent(State&, Machine&) {}
void ClearPosition(State&, Machine&) {}
void ShowHint(State&, Machine&) {}
void GradeAnswer(State&, Machine&) {}
// Leaves IOK as it was, so it reports neither a match nor a mismatch.
void MatchRotations(State&) {}
void FlashRings(State&, Machine&) {}
void ShowAnswer(State&, Machine&) {}

}  // namespace aromatics
