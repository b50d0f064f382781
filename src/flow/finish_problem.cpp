// The end of a problem: the RETURN prompt, or after the last compound the end of the practice.
#include "display/text.h"
#include "flow/flow.h"
#include "state/idioms.h"

namespace aromatics {

namespace {

bool AllAsked(const State& s) {
  const int last = RoundToInt(s.content.MMAX);
  const int bound = static_cast<int>(s.flow.SUMI.size()) - 1;
  for (int i = 1; i <= last && i <= bound; ++i) {
    if (s.flow.SUMI[static_cast<size_t>(i)] == 0) return false;
  }
  return true;
}

}  // namespace

void FinishProblem(State& s, Machine& m) {
  ExerciseState& e = s.exercise;

  if (!AllAsked(s)) {
    ClearMessageLine(m);
    m.SetTextCursor(14, 23);
    m.SetTextColor(7);
    m.PutText("リタ－ンキ－を押して下さい。新しい問題を作成します。", true);
    HighlightCells(s.highlight, m, 52, 23, 14, 8, 5);
    // RETURN counts only as the one key held in its row (the others are keypad keys).
    for (;;) {
      e.I_S = AwaitKey(m);
      if (held::Return(m)) return;
    }
  }

  // Every compound has been asked: the last screen stays a while, then the end of the practice.
  m.Pause(10000);
  ClearMessageLine(m);
  m.SetTextCursor(32, 23);
  m.SetTextColor(7);
  m.PutText("全問終了しました", true);
  // Twice as wide as the message, which stands in its middle.
  HighlightCells(s.highlight, m, 32, 23, 24, 6, 5);
  m.Pause(20000);

  ClearMessageLine(m);
  m.SetTextCursor(24, 23);
  m.SetTextColor(7);
  m.PutText("もう一度、練習しますか（Ｙ／Ｎ）", true);
  HighlightCells(s.highlight, m, 32, 23, 24, 12, 5);
  for (;;) {
    e.I_S = AwaitKey(m);
    if (IsYesKey(e.I_S)) m.Restart();
    if (IsNoKey(e.I_S)) m.Terminate();
  }
}

}  // namespace aromatics
