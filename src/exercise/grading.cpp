// Grading under the twelve symmetries of the ring, scoring, feedback and the celebration.
#include "exercise/exercise.h"
#include "exercise/exercise_internal.h"
#include "state/idioms.h"
#include "state/layout.h"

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
  const Box& image = kRingImageArea;
  SetViewport(m, kCelebrationWindow);
  m.ClearScreen(ClearMode::kGraphics);
  repi = 0;
  for (;;) {
    repi = repi + 1;
    SetViewport(m, kWholeGraphicsPlane);
    m.PasteImage(image.x1, image.y1, s.opening.B2, PasteMode::kXor);
    m.Pause(1000);
    SetViewport(m, kCelebrationWindow);
    m.ClearScreen(ClearMode::kGraphics);
    SetViewport(m, kWholeGraphicsPlane);
    m.PasteImage(image.x1, image.y1, s.opening.B1, PasteMode::kXor);
    if (repi == 10) break;
    m.Pause(1000);
    SetViewport(m, kCelebrationWindow);
    m.ClearScreen(ClearMode::kGraphics);
  }
  SetNormalScreen(m);
  SetViewport(m, kWholeGraphicsPlane);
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
    const float before = s.flow.TOKUTEN;
    s.flow.TOKUTEN = s.flow.TOKUTEN + 5 - e.GENTEN;
    if (s.flow.TOKUTEN < 0) s.flow.TOKUTEN = 0;
    ProblemRecord& problem = m.EditMeaning().problem;
    problem.points = RoundToInt(s.flow.TOKUTEN - before);
    problem.outcome = ProblemOutcome::kSolved;
    ShowMessage(s.highlight, m, {.column = 24, .width = 32, .hi = 10, .lo = 7},
                {"☆☆☆☆☆　正解です　☆☆☆☆☆"});
    ShowScore(s, m);
    FlashRings(s, m);
    m.Pause(3000);
    // The stored arrangement replaces the learner's, which may be a rotation or mirror of it.
    ShowAnswer(s, m);
    m.Pause(5000);
    return;
  }

  m.EditMeaning().problem.wrong_gradings += 1;
  ShowMessage(s.highlight, m, {.column = 29, .width = 22, .hi = 4, .lo = 5},
              {"化学式に誤りがあります"});
  m.Pause(20000);
  ClearMessageLine(m);
}

}  // namespace aromatics
