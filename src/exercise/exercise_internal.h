// The exercise's own routines and helpers, used inside the folder and by its tests.
#pragma once

#include <cstddef>

#include "display/text.h"
#include "exercise/exercise.h"

namespace aromatics {

// Slot tables of the exercise ring.
void SlotGeometry(State& s);
// The score field of the exercise screen.
void ShowScore(State& s, Machine& m);

// Cursor and entry.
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

namespace exercise_detail {

// A program number used as a table index (ring position, substituent, compound).
inline size_t Index(float value) {
  return static_cast<size_t>(RoundToInt(value));
}

// Width of a position's formula field in columns: the widest formula.
constexpr int kFieldColumns = 11;

}  // namespace exercise_detail
}  // namespace aromatics
