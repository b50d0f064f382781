// The explanation viewer: the question, the record's statements in the legend panel, the answers.
#include <string>

#include "content/content.h"
#include "display/text.h"
#include "flow/flow.h"
#include "state/idioms.h"
#include "state/layout.h"

namespace aromatics {

namespace {

// Lines of a record beyond what its table holds are never shown.
template <typename Lines>
int ShownLines(float count, const Lines& lines) {
  const int n = RoundToInt(count);
  const int last = static_cast<int>(lines.size()) - 1;
  return n < last ? n : last;
}

}  // namespace

void ExplainCompound(State& s, Machine& m) {
  ExerciseState& e = s.exercise;
  ContentState& c = s.content;

  ShowMessage(s.highlight, m, {.column = 23, .width = 34, .hi = 12, .lo = 5},
              {"この物質の説明をしますか（Ｙ／Ｎ）"});
  for (;;) {
    e.I_S = AwaitKey(m);
    if (IsYesKey(e.I_S)) break;
    if (IsNoKey(e.I_S)) return;
  }

  ReadExplanationRecord(s, RoundToInt(s.flow.MNO));
  ClearMessageLine(m);

  // The legend goes: its grid lines, then its texts in columns 45..78 of rows 6..15.
  SetViewport(m, kLegendPanel);
  m.ClearScreen(ClearMode::kGraphics);
  SetViewport(m, kWholeGraphicsPlane);
  for (int row = 6; row <= 15; ++row) {
    m.SetTextCursor(45, static_cast<float>(row));
    m.PutText(std::string(34, ' '), true);
  }

  {
    ScreenMeaning& meaning = m.EditMeaning();
    meaning.scene = Scene::kExplanation;
    meaning.legend_heading.clear();
    meaning.legend.clear();
  }

  m.DrawLine(359, 63, 623, 255, 6, LineKind::kBox);
  const int lines = ShownLines(c.BLEN, c.BUN);
  for (int i = 1; i <= lines; ++i) {
    m.SetTextCursor(46, static_cast<float>(3 + i));
    m.SetTextColor(7);
    m.PutText(c.BUN[static_cast<size_t>(i)], true);
    m.EditMeaning().explanation.push_back(c.BUN[static_cast<size_t>(i)]);
  }

  ShowMessage(s.highlight, m, {.column = 25, .width = 30, .hi = 14, .lo = 5, .clear_first = false},
              {"ＨＥＬＰキ－で答が表示されます"});
  for (;;) {
    e.I_S = AwaitKey(m);
    if (held::Help(m)) break;
  }

  DrawBox(m, kLowerPanel, 7);
  const int answers = ShownLines(c.KAZ, c.KOTOBA);
  for (int i = 1; i <= answers; ++i) {
    m.SetTextCursor(46, static_cast<float>(16 + i));
    m.SetTextColor(6);
    m.PutText(c.KOTOBA[static_cast<size_t>(i)], true);
    m.EditMeaning().explanation_answers.push_back(c.KOTOBA[static_cast<size_t>(i)]);
  }
}

}  // namespace aromatics
