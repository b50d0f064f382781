// The hint: message with the penalty so far, the formula panel, the clock wait, and the clean-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/text.h"
#include "exercise/exercise.h"
#include "exercise/exercise_internal.h"
#include "exercise_fixture.h"
#include "support/text_columns.h"

namespace aromatics::testing {
namespace {

// The characters of the whole text plane, row by row.
std::string TextLines(const Machine& m) {
  std::string all;
  // The newline after each row keeps a mismatch readable row by row when two of these dumps are
  // compared.
  for (int row = 0; row < kTextRows; ++row) all += CellsText(m, 0, row, kTextColumns) + "\n";
  return all;
}

// Copies of what was on view during the hint. ShowHint has cleared its drawing by the time it
// returns, so the values must be taken in mid-wait; if the look never happens, the strings stay
// empty and the numbers 0.
struct Showing {
  std::string message, name_line, formula;
  std::vector<int> message_attributes;
  int name_attribute = 0, rest_attribute = 0, formula_attribute = 0;
  int frame_corner = 0, frame_bottom = 0;
};

// Shows one hint and looks at the screen one second into it.
Showing HintOnce(ExerciseFixture& f) {
  Showing seen;
  // The script has to be in place before ShowHint is called, because it plays while ShowHint
  // waits. The callback writes to the local result by reference, so it must run before this
  // function returns.
  f.host.SetScript({ScriptAction::Advance(1'000'000), ScriptAction::Call([&] {
                      seen.message = f.Cells(23, 23, 34);
                      // The message fills columns 23 to 56, that is 17 full-width characters of
                      // two columns each. One more column is read on either side, so index 0 is
                      // column 22 and index 35 is column 57.
                      for (int c = 22; c <= 57; ++c)
                        seen.message_attributes.push_back(f.Attribute(c, 23));
                      seen.name_line = f.Cells(46, 18, 33);
                      seen.formula = f.Cells(46, 20, 29);
                      seen.name_attribute = f.Attribute(46, 18);
                      // One blank column follows the name, hence the + 1. For the nine full-width
                      // characters of problem 12 this is 46 + 18 + 1 = 65, the first cell of "の".
                      seen.rest_attribute = f.Attribute(
                          46 + TextColumns(f.s.content.NAM[RoundToInt(f.s.flow.MNO)]) + 1, 18);
                      seen.formula_attribute = f.Attribute(46, 20);
                      seen.frame_corner = f.Pixel(359, 271);
                      seen.frame_bottom = f.Pixel(500, 351);
                    })});
  ShowHint(f.s, f.m);
  return seen;
}

TEST(ShowHint, MessagePanelAndPenalty) {
  ExerciseFixture f;
  f.StartProblem(12);  // the longest name and formula
  const Showing seen = HintOnce(f);
  EXPECT_EQ(f.s.exercise.GENTEN, 1);
  EXPECT_EQ(seen.message, "ヒントは３秒で消えます（減点１点）");
  // The size is asserted because front(), back() and the indexing below need a filled vector; it
  // also fails here if the look never took place.
  ASSERT_EQ(seen.message_attributes.size(), 36u);
  // Bit 0x04 is set in the message's 0xE5, so finding it clear in both neighbouring columns shows
  // that the highlighting ends exactly with the message.
  EXPECT_EQ(seen.message_attributes.front() & 0x04, 0);  // column 22
  EXPECT_EQ(seen.message_attributes.back() & 0x04, 0);   // column 57
  for (size_t i = 1; i <= 34; ++i) EXPECT_EQ(seen.message_attributes[i], 0xE5) << i;
  EXPECT_EQ(seen.name_line, "アセチルサリチル酸 の化学式は、  ");
  EXPECT_EQ(seen.name_attribute, 0xC1);
  EXPECT_EQ(seen.rest_attribute, 0xE1);
  EXPECT_EQ(seen.formula, "Ｃ6Ｈ4（ＯＣＯＣＨ3）ＣＯＯＨ");
  EXPECT_EQ(seen.formula_attribute, 0xC1);
  EXPECT_EQ(seen.frame_corner, 7);
  EXPECT_EQ(seen.frame_bottom, 7);
}

TEST(ShowHint, PenaltyGrowsToFiveAndStays) {
  ExerciseFixture f;
  f.StartProblem(1);
  // The penalty shown for hints 1 to 7; the fifth and later hints all show 5, in step with GENTEN.
  const char* digits[] = {"１", "２", "３", "４", "５", "５", "５"};
  for (int k = 1; k <= 7; ++k) {
    SCOPED_TRACE(k);
    const Showing seen = HintOnce(f);
    EXPECT_EQ(f.s.exercise.GENTEN, k < 5 ? k : 5);
    EXPECT_EQ(seen.message, std::string("ヒントは３秒で消えます（減点") + digits[k - 1] + "点）");
    // Only the start of the line is compared, as the cells after a short name and formula are not
    // of interest here. Both lengths are in bytes of the encoded string, not in screen columns.
    EXPECT_EQ(seen.name_line.substr(0, std::string("トルエン の化学式は、").size()),
              "トルエン の化学式は、");
    EXPECT_EQ(seen.formula.substr(0, std::string("Ｃ6Ｈ5ＣＨ3").size()), "Ｃ6Ｈ5ＣＨ3");
  }
}

struct ClockCase {
  int start_second;
  int64_t into_second_micros;  // how far into that second the hint starts
  int end_second;
};

TEST(ShowHint, WaitsUntilTheSecondsFieldHasMovedOnByThree) {
  const ClockCase cases[] = {
      {58, 0, 1}, {0, 0, 3}, {59, 0, 2}, {58, 900'000, 1}, {30, 450'000, 33},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.start_second);
    ExerciseFixture f;
    f.StartProblem(1);
    // Set after StartProblem, so that the time the set-up takes does not shift the starting
    // second.
    f.host.SetWallClockStart({10, 0, c.start_second});
    const int64_t set_at = f.host.NowMicros();
    // Pause turns of 150 µs move the virtual clock into the second.
    f.m.Pause(static_cast<float>(c.into_second_micros / kPauseTurnMicros));
    const int64_t start = f.host.NowMicros();
    // The offset must be a whole number of pause turns: 900,000 / 150 = 6000 and 450,000 / 150 =
    // 3000. A new case with another remainder would stop here.
    ASSERT_EQ(start - set_at, c.into_second_micros);
    ShowHint(f.s, f.m);
    const std::string clock = f.m.ClockText();
    EXPECT_EQ(std::stoi(clock.substr(6, 2)), c.end_second) << clock;
    EXPECT_EQ(f.s.exercise.T1, c.start_second);
    const int64_t waited = f.host.NowMicros() - start;
    // The lower bound is the time left until the third change of second, and 100 ms is allowed on
    // top. Starting 450,000 µs into a second gives 2.55 s up to, but not including, 2.65 s.
    EXPECT_GE(waited, 3'000'000 - c.into_second_micros);
    EXPECT_LT(waited, 3'000'000 - c.into_second_micros + 100'000);
  }
}

TEST(ShowHint, EverythingItDrewIsGoneAfterwards) {
  ExerciseFixture f;
  f.StartProblem(16);
  f.Type(2, 5);
  f.s.exercise.KNUM = 1;
  Frame before_frame;
  // Taken with the entry and cursor already in place, since these have to survive the hint as
  // well.
  f.m.ComposeFrame(before_frame, 0);
  const std::string before_text = TextLines(f.m);
  f.host.SetScript({});
  ShowHint(f.s, f.m);
  EXPECT_EQ(f.Cells(45, 18, 34), std::string(34, ' '));
  EXPECT_EQ(f.Cells(45, 20, 34), std::string(34, ' '));
  EXPECT_EQ(f.Cells(0, 23, 70), std::string(70, ' '));
  // The text comparison below covers characters only, so leftover highlighting on blank cells
  // needs its own check.
  for (int c = 0; c < 70; ++c) EXPECT_EQ(f.Attribute(c, 23) & 0x04, 0) << c;
  // The bottom and right edges of the frame, whose top left corner is at (359, 271).
  for (int x = 359; x <= 623; ++x) EXPECT_EQ(f.Pixel(x, 351), 0) << x;
  for (int y = 271; y <= 351; ++y) EXPECT_EQ(f.Pixel(623, y), 0) << y;
  // Every character and every pixel on view is as before: ring, cursor, entry and legend.
  EXPECT_EQ(TextLines(f.m), before_text);
  Frame after_frame;
  f.m.ComposeFrame(after_frame, 0);
  EXPECT_TRUE(after_frame.pixels == before_frame.pixels);
  EXPECT_EQ(f.Cells(32, 11, 11), "ＮＯ2      ");
  EXPECT_EQ(f.m.TextColor(), 6);
}

}  // namespace
}  // namespace aromatics::testing
