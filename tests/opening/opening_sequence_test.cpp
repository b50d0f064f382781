// The opening sequence through the headless host: page flips and pauses, the title screen as it
// stands at the prompt, the SPACE test, the quit question during the typing, the final clearing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "display/font.h"
#include "opening/opening_fixture.h"

namespace aromatics::testing {
namespace {

using Kind = OperationRecord::Kind;
using Args = std::array<int, 4>;

bool Is(const OperationRecord& r, Kind kind, Args args) {
  return r.kind == kind && r.args == args;
}

TEST(OpeningSequence, RingsFlipTenAndNineTimesYellowFirstAndLast) {
  OpeningBench b;
  // Just after the first flip, just after the second, and after the last.
  b.sc.AdvanceMs(100).Call([&](Machine& m) {
    EXPECT_EQ(m.ShownPage(), 0);
    EXPECT_EQ(b.sc.ComposedFrame().At(203, 109), 6) << "yellow vertex on top";
  });
  b.sc.AdvanceMs(200).Call([&](Machine& m) {
    EXPECT_EQ(m.ShownPage(), 1);
    const Frame f = b.sc.ComposedFrame();
    EXPECT_EQ(f.At(318, 224), 4) << "green vertex on the right";
    EXPECT_EQ(f.At(203, 109), 0);
  });
  b.sc.AdvanceMs(4100 - 300).Call([&](Machine& m) {
    EXPECT_EQ(m.ShownPage(), 0);
    EXPECT_EQ(b.sc.ComposedFrame().At(203, 109), 6);
    EXPECT_TRUE(b.TextPlaneBlank()) << "the title has not begun";
  });
  b.sc.Wait().Tap(Pc98Key::Space);
  ASSERT_EQ(b.Run(), 0);

  const std::vector<OperationRecord>& ops = b.sc.ops;
  auto flip0 = [](const OperationRecord& r) { return Is(r, Kind::kSetScreen, {3, 1, 1, 1}); };
  auto flip1 = [](const OperationRecord& r) { return Is(r, Kind::kSetScreen, {3, 1, 0, 17}); };
  const auto first = std::find_if(ops.begin(), ops.end(), flip0);
  const auto title = std::find_if(first, ops.end(), [](const OperationRecord& r) {
    return Is(r, Kind::kSetScreen, {3, 0, 0, 1});
  });
  ASSERT_NE(first, ops.end());
  ASSERT_NE(title, ops.end());

  // Between the first flip and the title: only flips and pauses, alternating, yellow last.
  std::vector<int> shown;
  int pauses = 0;
  for (auto it = first; it != title; ++it) {
    if (flip0(*it)) {
      shown.push_back(0);
    } else if (flip1(*it)) {
      shown.push_back(1);
    } else if (Is(*it, Kind::kPause, {1500, 0, 0, 0})) {
      ++pauses;
    } else {
      ADD_FAILURE() << "unexpected operation " << static_cast<int>(it->kind) << " in the flipping";
    }
  }
  ASSERT_EQ(shown.size(), 19u);
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], static_cast<int>(i % 2));
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 0), 10);
  EXPECT_EQ(pauses, 18);

  // Before the flipping: the two captures on page 1, then each ring on its own page.
  const std::vector<OperationRecord> before(ops.begin(), first);
  const std::vector<Args> screens_wanted = {
      {3, 1, 0, 0}, {3, 1, 1, 0}, {3, 1, -1, -1}, {3, 2, 0, 0}, {3, 2, 1, 0}};
  std::vector<Args> screens;
  int captures = 0;
  for (const OperationRecord& r : before) {
    if (r.kind == Kind::kSetScreen) screens.push_back(r.args);
    if (r.kind == Kind::kCaptureImage) {
      EXPECT_EQ(r.args, (Args{5, 96, 348, 257}));
      ++captures;
    }
    EXPECT_NE(r.kind, Kind::kPause);
  }
  EXPECT_EQ(screens, screens_wanted);
  EXPECT_EQ(captures, 2);

  // After the title: both pages cleared, page 0 first.
  const std::vector<Args> tail_wanted = {{3, 2, 0, 0}, {3, 2, 1, 0}};
  std::vector<Args> tail;
  for (auto it = title + 1; it != ops.end(); ++it) {
    if (it->kind == Kind::kSetScreen) tail.push_back(it->args);
  }
  EXPECT_EQ(tail, tail_wanted);
}

TEST(OpeningSequence, TitleScreenAtThePrompt) {
  OpeningBench b;
  int64_t prompt_at = -1;
  b.sc.Wait().Call([&](Machine&) { prompt_at = b.sc.NowMicros(); }).Shot("title");
  EXPECT_EQ(b.Run(), Scenario::kExhausted);

  // The whole build-up is its pauses: nothing else takes time before the prompt.
  EXPECT_EQ(prompt_at, kOpeningTurns * kPauseTurnMicros);
  EXPECT_EQ(kOpeningTurns * kPauseTurnMicros, 18'090'000);

  const Scenario& sc = b.sc;
  const Machine& m = sc.machine;
  EXPECT_EQ(m.ActivePage(), 0);
  EXPECT_EQ(m.ShownPage(), 0);
  const Frame& f = b.sc.ShotNamed("title").frame;

  // Ring: orientation 1, radius 115, centre (203,224).
  EXPECT_EQ(f.At(203, 109), 6);
  EXPECT_EQ(f.At(203, 339), 6);
  // Frame (60,0)–(560,399).
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{
           {60, 0}, {560, 399}, {60, 200}, {560, 100}, {300, 0}, {300, 399}}) {
    EXPECT_EQ(f.At(x, y), 7) << x << "," << y;
  }
  EXPECT_EQ(f.At(61, 1), 0);
  // Blue bar (185,28)–(427,60) with the six glyphs white on blue at y 36..51.
  EXPECT_EQ(f.At(185, 28), 1);
  EXPECT_EQ(f.At(427, 60), 1);
  EXPECT_EQ(f.At(200, 44), 1);
  EXPECT_EQ(f.At(184, 28), 0);
  EXPECT_EQ(f.At(428, 60), 0);
  const int codes[6] = {0x4B27, 0x3961, 0x4232, 0x323D, 0x3967, 0x4A2A};
  std::vector<OperationRecord> kanji;
  for (const OperationRecord& r : sc.ops) {
    if (r.kind == Kind::kDrawKanji) kanji.push_back(r);
  }
  ASSERT_EQ(kanji.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    const int x = 215 + 32 * i;
    EXPECT_EQ(kanji[static_cast<size_t>(i)].args, (Args{x, 36, codes[i], 0}));
    int white = 0, other = 0;
    for (int y = 36; y < 52; ++y) {
      for (int dx = 0; dx < 16; ++dx) {
        const int c = f.At(x + dx, y);
        if (c == 7)
          ++white;
        else if (c != 1)
          ++other;
      }
    }
    int set = 0;  // the pixels the glyph sets
    for (int b = 0; b < 32; ++b)
      set += __builtin_popcount(JisGlyph(static_cast<uint16_t>(codes[i]))[b]);
    EXPECT_EQ(white, set) << "glyph " << i + 1;
    EXPECT_EQ(other, 0) << "glyph " << i + 1;
    EXPECT_EQ(f.At(x + 8, 35), 1);
    EXPECT_EQ(f.At(x + 8, 52), 1);
  }

  // Name and formula in the ring.
  EXPECT_EQ(sc.CellsText(21, 12, 8), "ベンゼン");
  EXPECT_EQ(sc.Attr(21, 12), attr::ForColour(7));
  EXPECT_EQ(sc.CellsText(22, 15, 6), "Ｃ6Ｈ6");
  EXPECT_EQ(sc.Attr(22, 15), attr::ForColour(5));
  EXPECT_EQ(sc.Attr(27, 15), attr::ForColour(5));

  // The introduction: 77 characters, each at an even column from 40, rows 8..18.
  EXPECT_EQ(b.TypedCharacters(), 77);
  for (int i = 0; i < 6; ++i) {
    const int row = 8 + 2 * i;
    const std::string& line = kIntroduction[i];
    const int n = CountWideChars(line);
    for (int j = 1; j <= n; ++j) {
      EXPECT_EQ(sc.CellsText(40 + 2 * (j - 1), row, 2), CharAt(line, j)) << "row " << row;
    }
    EXPECT_EQ(sc.Attr(40, row), attr::ForColour(7));
    EXPECT_EQ(sc.CellsText(40 + 2 * n, row, 80 - 40 - 2 * n), std::string(40 - 2 * n, ' '));
  }
  EXPECT_EQ(sc.CellsText(40, 10, 20), "芳香族化合物という。");
  EXPECT_EQ(sc.CellsText(58, 10, 2), "。");  // ends at column 59

  // The prompt, blinking green reverse over exactly its 26 cells.
  EXPECT_EQ(sc.CellsText(26, 23, 26), "スペ－スキ－を押して下さい");
  for (int col = 26; col < 52; ++col) EXPECT_EQ(sc.Attr(col, 23), 0x87) << "column " << col;
  EXPECT_NE(sc.Attr(25, 23), 0x87);
  EXPECT_NE(sc.Attr(52, 23), 0x87);

  const Shot& shot = b.sc.ShotNamed("title");
  ExpectMatchesGolden(shot.text, "opening-title.txt");
  ExpectFrameMatchesGolden(shot.frame, "opening-title.png");
  ExpectMatchesGolden(shot.meaning, "opening-title.meaning.txt");
}

TEST(OpeningSequence, OnlySpaceHeldAloneInItsRowPassesThePrompt) {
  OpeningBench b;
  // A SPACE tapped while the introduction is typed waits in the queue and is not held later.
  b.sc.AdvanceMs(10'000).Press(Pc98Key::Space).AdvanceMs(50).Release(Pc98Key::Space);
  b.sc.Wait();
  b.sc.Press(Pc98Key::Esc).Tap(Pc98Key::Space).Release(Pc98Key::Esc);
  b.sc.Press(Pc98Key::Stop).Tap(Pc98Key::Space).Release(Pc98Key::Stop);
  b.sc.Press(Pc98Key::F3).Tap(Pc98Key::Space).Release(Pc98Key::F3);
  b.sc.Tap(Pc98Key::Return).Tap(Pc98Key::A).Tap(Pc98Key::Digit5).Tap(Pc98Key::Esc);
  EXPECT_EQ(b.Run(), Scenario::kExhausted);
  EXPECT_EQ(b.sc.CellsText(26, 23, 26), "スペ－スキ－を押して下さい");
}

TEST(OpeningSequence, AfterSpaceTheTextPlaneAndBothPagesAreBlank) {
  OpeningBench b;
  b.sc.Wait().Tap(Pc98Key::Space);
  ASSERT_EQ(b.Run(), 0);
  EXPECT_TRUE(b.TextPlaneBlank());
  for (int page = 0; page < 2; ++page) {
    const GraphicsPage& p = b.sc.machine.Page(page);
    EXPECT_EQ(std::count(p.begin(), p.end(), 0), static_cast<long>(p.size())) << "page " << page;
  }
  EXPECT_EQ(b.sc.machine.ActivePage(), 1);
  EXPECT_EQ(b.sc.machine.DisplayValue(), 0);
}

TEST(OpeningSequence, QuitQuestionDuringTheTypingResumesAtTheNextCharacter) {
  OpeningBench b;
  // The typing starts at 8.4 s, one character every 0.12 s: six are shown at 9.05 s.
  int typed_at_question = -1;
  b.sc.AdvanceMs(9050).Press(Pc98Key::F1).Release(Pc98Key::F1);
  b.sc.Wait().Call([&](Machine&) {
    typed_at_question = b.TypedCharacters();
    EXPECT_EQ(b.sc.CellsText(23, 23, 32), "終了してよろしいですか（Ｙ／Ｎ）");
  });
  // Time in the question does not count against the pause: stay there for two seconds.
  b.sc.AdvanceMs(2000).Press(Pc98Key::N).AdvanceMicros(1000).Call([&](Machine&) {
    EXPECT_EQ(b.TypedCharacters(), typed_at_question);
    EXPECT_EQ(b.sc.RowText(23), "");
  });
  b.sc.Release(Pc98Key::N).AdvanceMs(100).Call([&](Machine&) {
    EXPECT_EQ(b.TypedCharacters(), typed_at_question + 1);
    EXPECT_EQ(b.sc.RowText(23), "");
  });
  b.sc.Wait().Call([&](Machine&) {
    EXPECT_EQ(b.TypedCharacters(), 77);
    EXPECT_EQ(b.sc.CellsText(40, 8, 28), kIntroduction[0]);
  });
  EXPECT_EQ(b.Run(), Scenario::kExhausted);
  EXPECT_EQ(typed_at_question, 6);
}

}  // namespace
}  // namespace aromatics::testing
