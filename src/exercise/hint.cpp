// The hint: the compound's molecular formula for about three seconds, one point of penalty.
#include <string>

#include "exercise/exercise.h"
#include "exercise/exercise_internal.h"
#include "state/idioms.h"

namespace aromatics {

namespace {

// The seconds field of the wall clock, characters 7–8 of hh:mm:ss.
float ClockSeconds(Machine& m) {
  return TextValue(Mid(m.ClockText(), 7, 2));
}

const std::string kBlankPanelRow(34, ' ');

}  // namespace

void ShowHint(State& s, Machine& m) {
  ExerciseState& e = s.exercise;
  e.GENTEN = e.GENTEN + 1;
  if (e.GENTEN > 5) e.GENTEN = 5;
  const std::string penalty = NumberText(e.GENTEN);
  e.GE = CharAt(penalty, CharCount(penalty));

  ClearMessageLine(m);
  m.SetTextCursor(23, 23);
  m.SetTextColor(7);
  m.PutText("ヒントは３秒で消えます（減点", false);
  m.PutText(ToFullWidth(e.GE), false);
  m.PutText("点）");
  HighlightCells(s.highlight, m, 34, 23, 23, 14, 5);

  const size_t mno = exercise_detail::Index(s.flow.MNO);
  m.DrawLine(359, 271, 623, 351, 7, LineKind::kBox);
  m.SetTextCursor(46, 18);
  m.SetTextColor(6);
  m.PutText(s.content.NAM[mno], false);
  m.SetTextColor(7);
  m.PutText(" の化学式は、");
  m.SetTextCursor(46, 20);
  m.SetTextColor(6);
  m.PutText(s.content.SIKI[mno]);

  // Until the seconds field has moved on by three; a wrap past 59 reads as 60 and up.
  e.T1 = ClockSeconds(m);
  for (;;) {
    e.T2 = ClockSeconds(m);
    if (e.T2 < e.T1) e.T2 = e.T2 + 60;
    if (e.T2 - e.T1 >= 3) break;
    m.IdleTick();
  }

  m.DrawLine(359, 271, 623, 351, 0, LineKind::kBox);
  m.SetTextCursor(45, 18);
  m.PutText(kBlankPanelRow);
  m.SetTextCursor(45, 20);
  m.PutText(kBlankPanelRow);
  ClearMessageLine(m);
}

}  // namespace aromatics
