// A program state with the course tables loaded and a machine over the headless host, set up the
// way the main loop leaves them just before the exercise screen of one problem is drawn.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "display/machine.h"
#include "exercise/exercise.h"
#include "exercise/exercise_internal.h"
#include "flow/flow_internal.h"
#include "host/common/screen_text.h"
#include "host/headless/headless_host.h"
#include "host/headless/text_dump.h"
#include "opening/opening.h"
#include "state/state.h"
#include "support/course_fixture.h"

namespace aromatics::testing {

using Arrangement = std::array<int, 6>;  // substituent numbers at ring positions 1..6

inline std::vector<ScriptAction> Join(std::initializer_list<std::vector<ScriptAction>> parts) {
  std::vector<ScriptAction> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class ExerciseFixture : public CourseFixture {
 public:
  // The stored arrangement of a compound, from its table row.
  Arrangement KeyOf(int mno) const {
    Arrangement a{};
    for (size_t p = 1; p <= 6; ++p) a[p - 1] = static_cast<int>(s.content.KAI[mno][p]);
    return a;
  }

  // What SelectProblem leaves for compound mno: fresh answer, its answer key, zero penalty,
  // page 0 active and shown.
  void PrepareProblem(int mno, int imon = 1, float score = 0) {
    s.flow.MNO = static_cast<float>(mno);
    s.flow.IMON = static_cast<float>(imon);
    s.flow.TOKUTEN = score;
    s.exercise.KOTAE = {};
    s.exercise.DUM = {};
    s.flow.SEIKAI = {};
    SetAnswerKey(s);
    s.exercise.GENTEN = 0;
    m.SetScreen(screen::kMode640x400, 1, 0, screen::kShowPage0);
  }

  void StartProblem(int mno, int imon = 1, float score = 0) {
    PrepareProblem(mno, imon, score);
    DrawExerciseScreen(s, m);
  }

  // Puts substituent `digit` at position `pos` as typing it would.
  void Type(int pos, int digit) {
    s.exercise.KNUM = static_cast<float>(pos);
    s.exercise.I_S = std::to_string(digit);
    EnterSubstituent(s, m);
  }

  // Runs the key loop on a key script; true when it stopped because the script ran out while
  // the loop waited for a key, false when the loop returned (the problem was finished).
  bool RunKeyLoop(std::vector<ScriptAction> script) {
    host.SetScript(std::move(script));
    try {
      ExerciseKeyLoop(s, m);
      return false;
    } catch (const ScriptExhausted&) {
      return true;
    }
  }

  // The characters of `count` cells of a row from a column.
  std::string Cells(int column, int row, int count) const {
    return CellsText(m, column, row, count);
  }
  int Pixel(int x, int y) const { return m.PixelAt(0, x, y); }
  int Attribute(int column, int row) const { return m.CellAt(column, row).attribute; }

  HeadlessHost& host = sc.host;
  Machine& m = sc.machine;
};

}  // namespace aromatics::testing
