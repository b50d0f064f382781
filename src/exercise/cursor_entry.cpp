// The position cursor (draw, erase, move) and entering or clearing a position's substituent.
#include <string>

#include "exercise/exercise.h"
#include "exercise/exercise_internal.h"

namespace aromatics {

using exercise_detail::Index;
using exercise_detail::kFieldColumns;

namespace {

// First column of the formula field of position KNUM: positions 5 and 6 end at MX.
float FieldStart(const State& s) {
  const size_t k = Index(s.exercise.KNUM);
  if (k <= 4) return s.ring.MX[k];
  return s.ring.MX[k] - kFieldColumns + 1;
}

const std::string kBlankField(kFieldColumns, ' ');

}  // namespace

void DrawCursor(State& s, Machine& m) {
  ExerciseState& e = s.exercise;
  const RingState& r = s.ring;
  const size_t k = Index(e.KNUM);
  e.KX1_V = r.KX1[k];
  e.KY1_V = r.KY1[k];
  e.KX2_V = r.KX2[k];
  e.KY2_V = r.KY2[k];
  e.WX1_V = r.WX1[k];
  e.WY1_V = r.WY1[k];
  e.WX2_V = r.WX2[k];
  e.WY2_V = r.WY2[k];
  m.DrawLine(e.KX1_V, e.KY1_V, e.KX2_V, e.KY2_V, 6, LineKind::kLine);
  m.DrawLine(e.WX1_V, e.WY1_V, e.WX2_V, e.WY2_V, 2, LineKind::kBox);
  m.EditMeaning().cursor = static_cast<int>(k);
}

void EraseCursor(State& s, Machine& m) {
  ExerciseState& e = s.exercise;
  if (e.KOTAE[Index(e.KNUM)] == 0) {
    // An empty position loses its stub; the black line also covered the ring's vertex pixel.
    m.DrawLine(e.KX1_V, e.KY1_V, e.KX2_V, e.KY2_V, 0, LineKind::kLine);
    m.PlotPixel(e.KX1_V, e.KY1_V, 6);
  }
  m.DrawLine(e.WX1_V, e.WY1_V, e.WX2_V, e.WY2_V, 0, LineKind::kBox);
  m.EditMeaning().cursor = 0;
}

void CursorNext(State& s, Machine& m) {
  EraseCursor(s, m);
  s.exercise.KNUM = s.exercise.KNUM + 1;
  if (s.exercise.KNUM == 7) s.exercise.KNUM = 1;
  DrawCursor(s, m);
}

void CursorPrevious(State& s, Machine& m) {
  EraseCursor(s, m);
  s.exercise.KNUM = s.exercise.KNUM - 1;
  if (s.exercise.KNUM == 0) s.exercise.KNUM = 6;
  DrawCursor(s, m);
}

void EnterSubstituent(State& s, Machine& m) {
  ExerciseState& e = s.exercise;
  const size_t k = Index(e.KNUM);
  e.XX = FieldStart(s);
  e.YY = s.ring.MY[k];
  m.SetTextCursor(e.XX, e.YY);
  m.PutText(kBlankField);

  e.KOTAE[k] = TextValue(e.I_S);
  e.ANS = e.KOTAE[k];

  const size_t ans = Index(e.ANS);
  if (k <= 4) {
    e.KKII = s.content.KI[ans][1];
    e.XX = s.ring.MX[k];
  } else {
    // Written with the attaching atom last and right-aligned, next to the bond on its right.
    e.KKII = s.content.KI[ans][2];
    e.XX = s.ring.MX[k] - s.content.LLEN[ans] + 1;
  }
  e.YY = s.ring.MY[k];
  if (e.ANS != 0) {
    m.SetTextCursor(e.XX, e.YY);
    m.SetTextColor(4);
    m.PutText(e.KKII);
  }
  PlacedSubstituent& placed = m.EditMeaning().ring[k - 1];
  if (e.ANS != 0) {
    placed = {static_cast<int>(ans), e.KKII, s.content.KNAM[ans]};
  } else {
    placed = {};
  }
}

void ClearPosition(State& s, Machine& m) {
  ExerciseState& e = s.exercise;
  e.KOTAE[Index(e.KNUM)] = 0;
  e.XX = FieldStart(s);
  e.YY = s.ring.MY[Index(e.KNUM)];
  m.SetTextCursor(e.XX, e.YY);
  m.PutText(kBlankField);
  m.EditMeaning().ring[Index(e.KNUM) - 1] = {};
}

}  // namespace aromatics
