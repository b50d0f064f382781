// The quit question that an f·1 press brings up at the next step boundary.
#include "display/text.h"
#include "shell/program.h"
#include "shell/shell_internal.h"
#include "state/idioms.h"

namespace aromatics {

namespace {

// Position of the key text in a set of answer characters, 0 when absent.
float InSet(const std::string& key, std::string_view set) {
  const int n = CharCount(set);
  for (int i = 1; i <= n; ++i) {
    if (CharAt(set, i) == key) return static_cast<float>(i);
  }
  return 0;
}

}  // namespace

void ConfirmQuit(State& s, Machine& m) {
  QuitState& q = s.quit;
  ShowMessage(q.highlight, m, {.column = 23, .width = 32, .hi = 6, .lo = 5},
              {"終了してよろしいですか（Ｙ／Ｎ）"});
  for (;;) {
    q.I_S = AwaitKey(m);
    q.TTT = InSet(q.I_S, "Yyﾝ");
    if (q.TTT > 0) m.Terminate();
    q.TTT = InSet(q.I_S, "Nnﾐ");
    if (q.TTT > 0) {
      ClearMessageLine(m);
      return;
    }
  }
}

}  // namespace aromatics
