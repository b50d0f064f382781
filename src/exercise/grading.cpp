// Grading under the twelve symmetries of the ring, scoring, feedback and the celebration.
#include "exercise/exercise.h"
#include "state/idioms.h"

namespace aromatics {

void MatchRotations(State& s) {
  ExerciseState& e = s.exercise;
  const size_t variant = e.FR == 2 ? 2 : 1;
  for (size_t p = 1; p <= 6; ++p) e.DUM[p] = e.KOTAE[p];
  e.NNN = 0;
  for (;;) {
    e.NNN = e.NNN + 1;
    if (e.NNN > 6) {
      e.IOK = 0;
      return;
    }
    bool same = true;
    for (size_t p = 1; p <= 6 && same; ++p) same = e.DUM[p] == s.flow.SEIKAI[p][variant];
    if (same) {
      e.IOK = 1;
      return;
    }
    // The next rotation is built from the answer itself: pass k tests the answer turned so
    // that the learner's position k lies at key position 1.
    int j = static_cast<int>(e.NNN);
    for (size_t p = 1; p <= 6; ++p) {
      j = j + 1;
      if (j > 6) j = 1;
      e.DUM[p] = e.KOTAE[static_cast<size_t>(j)];
    }
  }
}

void FlashRings(State& s, Machine& m) {
  float& repi = s.opening.REPI;
  m.SetViewport(1, 96, 352, 352);
  m.ClearScreen(2);
  repi = 0;
  for (;;) {
    repi = repi + 1;
    m.SetViewport(0, 0, 639, 399);
    m.PasteImage(5, 96, s.opening.B2, 4);
    m.Pause(1000);
    m.SetViewport(1, 96, 352, 352);
    m.ClearScreen(2);
    m.SetViewport(0, 0, 639, 399);
    m.PasteImage(5, 96, s.opening.B1, 4);
    if (repi == 10) break;
    m.Pause(1000);
    m.SetViewport(1, 96, 352, 352);
    m.ClearScreen(2);
  }
  m.SetScreen(3, 1, 0, 1);
  m.SetViewport(0, 0, 639, 399);
}

void GradeAnswer(State& s, Machine& m) {
  ExerciseState& e = s.exercise;
  e.IOK = 0;
  e.FR = 1;
  MatchRotations(s);
  if (e.IOK != 1) {
    e.FR = 2;
    MatchRotations(s);
  }

  if (e.IOK == 1) {
    s.flow.TOKUTEN = s.flow.TOKUTEN + 5 - e.GENTEN;
    if (s.flow.TOKUTEN < 0) s.flow.TOKUTEN = 0;
    ClearMessageLine(m);
    m.SetTextCursor(24, 23);
    m.SetTextColor(7);
    m.PutText("☆☆☆☆☆　正解です　☆☆☆☆☆");
    HighlightCells(s.highlight, m, 32, 23, 24, 10, 7);
    ShowScore(s, m);
    FlashRings(s, m);
    m.Pause(3000);
    // The stored arrangement replaces the learner's, which may be a rotation or mirror of it.
    ShowAnswer(s, m);
    m.Pause(5000);
    return;
  }

  ClearMessageLine(m);
  m.SetTextCursor(29, 23);
  m.SetTextColor(7);
  m.PutText("化学式に誤りがあります");
  HighlightCells(s.highlight, m, 22, 23, 29, 4, 5);
  m.Pause(20000);
  ClearMessageLine(m);
}

}  // namespace aromatics
