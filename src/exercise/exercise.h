// What the other subsystems may use of the structure-formula exercise.
#pragma once

#include "state/state.h"

namespace aromatics {

// Ring geometry and drawing.
void RingGeometry(State& s, int orientation);
void DrawRing(State& s, Machine& m);
void SlotGeometry(State& s);

// Exercise screen.
void DrawExerciseScreen(State& s, Machine& m);
void ShowScore(State& s, Machine& m);

// Cursor and entry.
void ExerciseKeyLoop(State& s, Machine& m);
void DrawCursor(State& s, Machine& m);
void EraseCursor(State& s, Machine& m);
void CursorNext(State& s, Machine& m);
void CursorPrevious(State& s, Machine& m);
void EnterSubstituent(State& s, Machine& m);
void ClearPosition(State& s, Machine& m);

// Hint, grading, show answer.
void ShowHint(State& s, Machine& m);
void GradeAnswer(State& s, Machine& m);
void MatchRotations(State& s);
void FlashRings(State& s, Machine& m);
void ShowAnswer(State& s, Machine& m);

}  // namespace aromatics
