// The explanation viewer: the question, the record's statements in the legend panel, the answers.
#include <string>

#include "content/content.h"
#include "display/text.h"
#include "flow/flow.h"
#include "state/idioms.h"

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

  ClearMessageLine(m);
  m.SetTextCursor(23, 23);
  m.SetTextColor(7);
  m.PutText("この物質の説明をしますか（Ｙ／Ｎ）", true);
  HighlightCells(s.highlight, m, 34, 23, 23, 12, 5);
  for (;;) {
    e.I_S = AwaitKey(m);
    if (IsYesKey(e.I_S)) break;
    if (IsNoKey(e.I_S)) return;
  }

  ReadExplanationRecord(s, RoundToInt(s.flow.MNO));
  ClearMessageLine(m);

  // The legend goes: its grid lines, then its texts in columns 45..78 of rows 6..15.
  m.SetViewport(359, 95, 623, 255);
  m.ClearScreen(2);
  m.SetViewport(0, 0, 639, 399);
  for (int row = 6; row <= 15; ++row) {
    m.SetTextCursor(45, static_cast<float>(row));
    m.PutText(std::string(34, ' '), true);
  }

  m.DrawLine(359, 63, 623, 255, 6, LineKind::kBox);
  const int lines = ShownLines(c.BLEN, c.BUN);
  for (int i = 1; i <= lines; ++i) {
    m.SetTextCursor(46, static_cast<float>(3 + i));
    m.SetTextColor(7);
    m.PutText(c.BUN[static_cast<size_t>(i)], true);
  }

  m.SetTextCursor(25, 23);
  m.SetTextColor(7);
  m.PutText("ＨＥＬＰキ－で答が表示されます", true);
  HighlightCells(s.highlight, m, 30, 23, 25, 14, 5);
  for (;;) {
    e.I_S = AwaitKey(m);
    if (held::Help(m)) break;
  }

  m.DrawLine(359, 271, 623, 351, 7, LineKind::kBox);
  const int answers = ShownLines(c.KAZ, c.KOTOBA);
  for (int i = 1; i <= answers; ++i) {
    m.SetTextCursor(46, static_cast<float>(16 + i));
    m.SetTextColor(6);
    m.PutText(c.KOTOBA[static_cast<size_t>(i)], true);
  }
}

}  // namespace aromatics
