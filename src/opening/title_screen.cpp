// The title screen: name and formula in the ring, frame, kanji title, typed introduction, SPACE.
#include "content/content.h"
#include "display/text.h"
#include "opening/opening.h"
#include "opening/opening_internal.h"
#include "state/idioms.h"

namespace aromatics {

namespace {

// The name and formula written inside the ring.
constexpr const char* kRingName = "ベンゼン";
constexpr const char* kRingFormula = "Ｃ6Ｈ6";

}  // namespace

void TitleScreen(State& s, Machine& m) {
  OpeningState& o = s.opening;
  CourseReader reader = ReaderOf(s);

  // Page 0, the yellow ring, is drawn on and stays in view.
  m.SetScreen(screen::kMode640x400, 0, 0, screen::kShowPage0);
  m.EditMeaning().scene = Scene::kTitle;
  m.Pause(5000);

  m.SetTextCursor(21, 12);
  m.SetTextColor(7);
  m.PutText(kRingName, true);
  m.SetTextCursor(22, 15);
  m.SetTextColor(5);
  m.PutText(kRingFormula, true);
  m.SetTextColor(7);
  m.EditMeaning().texts = {kRingName, kRingFormula};
  m.Pause(5000);

  m.DrawLine(60, 0, 560, 399, 7, LineKind::kBox);
  m.Pause(5000);

  m.DrawLine(185, 28, 427, 60, 1, LineKind::kFilledBox);
  m.Pause(2000);

  // 芳香族化合物, one glyph at a time, white on the blue bar, 16 pixels apart.
  for (int i = 1; i <= 6; ++i) {
    m.Step();
    o.JIS = reader.ReadNumber();
    m.DrawKanji(static_cast<float>(215 + 32 * (i - 1)), 36, o.JIS, KanjiMode::kOpaque, 7, 1);
    m.Pause(2000);
  }

  // The introduction, typed one character at a time on every other row from row 8.
  for (int i = 1; i <= 6; ++i) {
    m.Step();
    o.DAI = reader.ReadText();
    o.LF = static_cast<float>(CountWideChars(o.DAI));
    for (int j = 1; j <= RoundToInt(o.LF); ++j) {
      m.SetTextCursor(static_cast<float>(40 + 2 * (j - 1)), static_cast<float>(8 + 2 * (i - 1)));
      m.SetTextColor(7);
      m.PutText(CharAt(o.DAI, j), true);
      m.Pause(800);
    }
    m.EditMeaning().texts.push_back(o.DAI);
  }

  LoadCourseTables(s, m);
  m.Pause(3000);

  ShowMessage(s.highlight, m, {.column = 26, .width = 26, .hi = 8, .lo = 7, .clear_first = false},
              {"スペ－スキ－を押して下さい"});
  // Any key character, then SPACE must be the one key held in its row (not with ESC or STOP).
  for (;;) {
    s.exercise.I_S = AwaitKey(m);
    if (held::Space(m)) return;
  }
}

}  // namespace aromatics
