// The quit question that an f·1 press brings up at the next step boundary.
#include "shell/program.h"
#include "shell/shell_internal.h"
#include "state/idioms.h"

namespace aromatics {

void ConfirmQuit(State& s, Machine& m) {
  QuitState& q = s.quit;
  ShowMessage(q.highlight, m,
              {.column = 23, .width = 32, .hi = 6, .lo = 5, .kind = MessageKind::kQuitQuestion},
              {"終了してよろしいですか（Ｙ／Ｎ）"});
  for (;;) {
    q.I_S = AwaitKey(m);
    q.TTT = AnswerPosition(q.I_S, kYesKeys);
    if (q.TTT > 0) m.Terminate();
    q.TTT = AnswerPosition(q.I_S, kNoKeys);
    if (q.TTT > 0) {
      ClearMessageLine(m);
      return;
    }
  }
}

}  // namespace aromatics
