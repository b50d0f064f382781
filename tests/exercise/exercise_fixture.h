// A program state with the course tables loaded and a machine over the headless host, set up the
// way the main loop leaves them just before the exercise screen of one problem is drawn.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "content/content.h"
#include "display/machine.h"
#include "exercise/exercise.h"
#include "exercise/exercise_internal.h"
#include "host/headless/headless_host.h"
#include "state/state.h"

namespace aromatics::testing {

using Arrangement = std::array<int, 6>;  // substituent numbers at ring positions 1..6

// A key pressed, held until the program has read it and waits again, then released.
inline std::vector<ScriptAction> Tap(Pc98Key key) {
  return {ScriptAction::Press(key), ScriptAction::WaitKeyWait(), ScriptAction::Release(key)};
}
inline std::vector<ScriptAction> Join(std::initializer_list<std::vector<ScriptAction>> parts) {
  std::vector<ScriptAction> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class ExerciseFixture {
 public:
  ExerciseFixture() {
    host.AttachMachine(&m);
    // The title screen reads the six title codes and six introduction lines first.
    for (int i = 0; i < 6; ++i) ReaderOf(s).ReadNumber();
    for (int i = 0; i < 6; ++i) ReaderOf(s).ReadText();
    LoadCourseTables(s, m);
    s.ring.PI = 3.1415f;
  }

  // The stored arrangement of a compound, from its table row.
  Arrangement KeyOf(int mno) const {
    Arrangement a{};
    for (size_t p = 1; p <= 6; ++p) a[p - 1] = static_cast<int>(s.content.KAI[mno][p]);
    return a;
  }

  // What SelectProblem leaves for compound mno: fresh answer and key (stored, mirrored through
  // the axis of positions 1 and 4), zero penalty, page 0 active and shown.
  void PrepareProblem(int mno, int imon = 1, float score = 0) {
    s.flow.MNO = static_cast<float>(mno);
    s.flow.IMON = static_cast<float>(imon);
    s.flow.TOKUTEN = score;
    s.exercise.KOTAE = {};
    s.exercise.DUM = {};
    s.flow.SEIKAI = {};
    static constexpr size_t kMirror[7] = {0, 1, 6, 5, 4, 3, 2};
    for (size_t p = 1; p <= 6; ++p) {
      s.flow.SEIKAI[p][1] = s.content.KAI[mno][p];
      s.flow.SEIKAI[p][2] = s.content.KAI[mno][kMirror[p]];
    }
    s.exercise.GENTEN = 0;
    m.SetScreen(3, 1, 0, 1);
  }

  void StartProblem(int mno, int imon = 1, float score = 0) {
    PrepareProblem(mno, imon, score);
    DrawExerciseScreen(s, m);
  }

  // The two ring images of the start-up, exercise size: orientation 1 yellow in B1, orientation 2
  // green in B2, from the rectangle (5,96)–(352,352) of page 1. Page 0 stays untouched.
  void CaptureRings() {
    s.opening.B1.assign(kRingImageWords, 0);
    s.opening.B2.assign(kRingImageWords, 0);
    s.ring.HEN = 80, s.ring.XCEN = 174, s.ring.YCEN = 224, s.ring.PZ = 12;
    m.SetScreen(3, 1, 1, 1);
    m.ClearScreen(ClearMode::kGraphics);
    s.ring.CCC = 6, s.ring.DP = 1;
    RingGeometry(s, 1);
    DrawRing(s, m);
    m.CaptureImage(5, 96, 352, 352, s.opening.B1);
    m.ClearScreen(ClearMode::kGraphics);
    s.ring.CCC = 4, s.ring.DP = 2;
    RingGeometry(s, 2);
    DrawRing(s, m);
    m.CaptureImage(5, 96, 352, 352, s.opening.B2);
    m.ClearScreen(ClearMode::kGraphics);
    m.SetScreen(3, 1, 0, 1);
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

  HeadlessHost host;
  Machine m{host};
  State s;
};

}  // namespace aromatics::testing
