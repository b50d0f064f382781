// The hint: the compound's molecular formula for about three seconds, one point of penalty.
#include <string>

#include "exercise/exercise.h"
#include "exercise/exercise_internal.h"
#include "state/idioms.h"
#include "state/layout.h"

namespace aromatics {

namespace {

// The seconds field of the wall clock, characters 7–8 of hh:mm:ss.
float ClockSeconds(Machine& m) {
  return TextValue(Mid(m.ClockText(), 7, 2));
}

const std::string kBlankPanelRow(34, ' ');
// What follows the compound's name on the hint's first line.
constexpr const char* kFormulaIs = " の化学式は、";

}  // namespace

void ShowHint(State& s, Machine& m) {
  ExerciseState& e = s.exercise;
  e.GENTEN = e.GENTEN + 1;
  if (e.GENTEN > 5) e.GENTEN = 5;
  const std::string penalty = NumberText(e.GENTEN);
  e.GE = CharAt(penalty, CharCount(penalty));

  ShowMessage(s.highlight, m, {.column = 23, .width = 34, .hi = 14, .lo = 5},
              {"ヒントは３秒で消えます（減点", ToFullWidth(e.GE), "点）"});

  const size_t mno = exercise_detail::Index(s.flow.MNO);
  DrawBox(m, kLowerPanel, 7);
  m.SetTextCursor(46, 18);
  m.SetTextColor(6);
  m.PutText(s.content.NAM[mno], false);
  m.SetTextColor(7);
  m.PutText(kFormulaIs);
  m.SetTextCursor(46, 20);
  m.SetTextColor(6);
  m.PutText(s.content.SIKI[mno]);
  {
    ScreenMeaning& meaning = m.EditMeaning();
    meaning.hint_heading = s.content.NAM[mno] + kFormulaIs;
    meaning.hint_formula = s.content.SIKI[mno];
    meaning.problem.hints = RoundToInt(e.GENTEN);
  }

  // Until the seconds field has moved on by three; a wrap past 59 reads as 60 and up.
  e.T1 = ClockSeconds(m);
  for (;;) {
    e.T2 = ClockSeconds(m);
    if (e.T2 < e.T1) e.T2 = e.T2 + 60;
    if (e.T2 - e.T1 >= 3) break;
    m.IdleTick();
  }

  DrawBox(m, kLowerPanel, 0);
  m.SetTextCursor(45, 18);
  m.PutText(kBlankPanelRow);
  m.SetTextCursor(45, 20);
  m.PutText(kBlankPanelRow);
  {
    ScreenMeaning& meaning = m.EditMeaning();
    meaning.hint_heading.clear();
    meaning.hint_formula.clear();
  }
  ClearMessageLine(m);
}

}  // namespace aromatics
