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
    m.EditMeaning().scene = Scene::kProblemEnd;
    ShowMessage(s.highlight, m, {.column = 14, .width = 52, .hi = 8, .lo = 5},
                {"リタ－ンキ－を押して下さい。新しい問題を作成します。"});
    // RETURN counts only as the one key held in its row (the others are keypad keys).
    for (;;) {
      e.I_S = AwaitKey(m);
      if (held::Return(m)) return;
    }
  }

  // Every compound has been asked: the last screen stays a while, then the end of the practice.
  m.Pause(10000);
  m.EditMeaning().scene = Scene::kCourseEnd;
  // The highlight is twice as wide as the message, which stands in its middle.
  ShowMessage(s.highlight, m, {.column = 32, .width = 32, .hi = 6, .lo = 5, .highlight_column = 24},
              {"全問終了しました"});
  m.Pause(20000);

  ShowMessage(s.highlight, m, {.column = 24, .width = 32, .hi = 12, .lo = 5},
              {"もう一度、練習しますか（Ｙ／Ｎ）"});
  for (;;) {
    e.I_S = AwaitKey(m);
    if (IsYesKey(e.I_S)) m.Restart();
    if (IsNoKey(e.I_S)) m.Terminate();
  }
}

}  // namespace aromatics
