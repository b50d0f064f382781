// Problem selection: the draw and the search for an unasked compound, the seed from the clock,
// the answer key in both variants, the per-problem reset and the preparing notice.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <stdexcept>
#include <vector>

#include "flow/flow_fixture.h"
#include "flow/flow_internal.h"

namespace aromatics::testing {
namespace {

// The search takes MMAX as it is given; these cases search a range of twenty, whatever the course
// holds.
constexpr int kRange = 20;

Numbers<30> Asked(const std::vector<int>& compounds) {
  Numbers<30> sumi{};
  for (int c : compounds) sumi[static_cast<size_t>(c)] = 1;
  return sumi;
}

std::vector<int> AllBut(const std::vector<int>& left) {
  std::vector<int> asked;
  for (int c = 1; c <= kRange; ++c) {
    bool keep = false;
    for (int l : left) keep = keep || l == c;
    if (!keep) asked.push_back(c);
  }
  return asked;
}

struct SearchCase {
  const char* name;
  float r;
  std::vector<int> asked;
  int compound;
};

TEST(SelectionSearch, DrawAndSearchGiveTheExpectedCompound) {
  const SearchCase cases[] = {
      {"a draw of 0 is compound 20", 0.0f, {}, 20},
      {"just below 1/40 still draws 0", 0.0249f, {}, 20},
      {"1/40 draws 1", 0.025f, {}, 1},
      {"draws round half up", 0.3249f, {}, 6},
      {"the top of the range draws 20", 0.9999f, {}, 20},
      {"an asked draw moves up", 0.35f, {7}, 8},
      {"past a run of asked ones", 0.35f, {7, 8, 9, 10}, 11},
      {"asked up to 20 wraps to 1", 0.95f, {19, 20}, 1},
      {"wrapping goes on past 1", 0.95f, {19, 20, 1, 2}, 3},
      {"a draw of 0 with 20 asked gives 1", 0.0f, {20}, 1},
      {"only the lowest left", 0.5f, AllBut({1}), 1},
      {"only the highest left", 0.5f, AllBut({20}), 20},
  };
  for (const SearchCase& c : cases) {
    const float draw = DrawnCompound(c.r, kRange);
    EXPECT_EQ(FindUnaskedCompound(Asked(c.asked), kRange, draw), c.compound) << c.name;
  }
}

TEST(SelectionSearch, OneCompoundLeftIsFoundFromEveryDraw) {
  for (int left = 1; left <= kRange; ++left) {
    const Numbers<30> sumi = Asked(AllBut({left}));
    for (int draw = 0; draw <= kRange; ++draw) {
      EXPECT_EQ(FindUnaskedCompound(sumi, kRange, static_cast<float>(draw)), left)
          << "left " << left << ", draw " << draw;
    }
  }
}

TEST(SelectionSearch, EveryCompoundAskedIsAnErrorNotAHang) {
  EXPECT_THROW(FindUnaskedCompound(Asked(AllBut({})), kRange, 5), std::logic_error);
  // Tables not loaded yet: there is no compound to ask at all.
  EXPECT_THROW(FindUnaskedCompound(Numbers<30>{}, 0, 0), std::logic_error);
}

TEST(SelectionSearch, ClockSeedIsTheSumOfTheFields) {
  EXPECT_EQ(ClockSeed("10:20:30"), 60);
  EXPECT_EQ(ClockSeed("10:30:20"), 60);
  EXPECT_EQ(ClockSeed("00:00:00"), 0);
  EXPECT_EQ(ClockSeed("23:59:59"), 141);
  EXPECT_EQ(ClockSeed("09:05:07"), 21);
}

using SelectProblemTest = FlowTest;

// The compound a fresh course draws first at a clock reading.
float FirstDraw(int h, int m, int sec) {
  FlowBench b;
  b.sc.host.SetWallClockStart({h, m, sec});
  EXPECT_EQ(b.RunRoutine(SelectProblem), kReturned);
  return b.s.flow.MNO;
}

TEST(SelectProblemSeed, EqualClockSumsDrawTheSameCompound) {
  // Both readings sum to 60: the same seed, so the same draw as SeedRandom(60) gives.
  FlowBench reference;
  reference.sc.machine.SeedRandom(60);
  const float mmax = reference.s.content.MMAX;
  const float expected = DrawnCompound(reference.sc.machine.NextRandom(), mmax);
  EXPECT_EQ(FirstDraw(10, 20, 30), FindUnaskedCompound(Numbers<30>{}, mmax, expected));
  EXPECT_EQ(FirstDraw(10, 30, 20), FirstDraw(10, 20, 30));
}

struct KeyCase {
  std::array<float, 6> stored;
  std::array<float, 6> mirrored;
};

TEST_F(SelectProblemTest, KeyHoldsTheStoredArrangementAndItsMirrorImage) {
  const KeyCase cases[] = {
      {{2, 3, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 3}},
      {{1, 2, 3, 4, 5, 6}, {1, 6, 5, 4, 3, 2}},
      {{0, 0, 0, 7, 0, 0}, {0, 0, 0, 7, 0, 0}},
  };
  for (const KeyCase& c : cases) {
    // Compound 9 is the only one left, whatever the draw.
    AskAllBut({9});
    for (size_t p = 1; p <= 6; ++p) s.content.KAI[9][p] = c.stored[p - 1];
    ASSERT_EQ(RunRoutine(SelectProblem), kReturned);
    ASSERT_EQ(s.flow.MNO, 9);
    for (size_t p = 1; p <= 6; ++p) {
      EXPECT_EQ(s.flow.SEIKAI[p][1], c.stored[p - 1]) << "position " << p;
      EXPECT_EQ(s.flow.SEIKAI[p][2], c.mirrored[p - 1]) << "position " << p;
    }
  }
}

TEST_F(SelectProblemTest, OXyleneKeyAsStoredAndMirrored) {
  AskAllBut({3});
  ASSERT_EQ(RunRoutine(SelectProblem), kReturned);
  ASSERT_EQ(s.flow.MNO, 3);
  const float stored[7] = {0, 1, 1, 0, 0, 0, 0}, mirrored[7] = {0, 1, 0, 0, 0, 0, 1};
  for (size_t p = 1; p <= 6; ++p) {
    EXPECT_EQ(s.flow.SEIKAI[p][1], stored[p]);
    EXPECT_EQ(s.flow.SEIKAI[p][2], mirrored[p]);
  }
}

TEST_F(SelectProblemTest, EveryProblemStartsAfreshAndACourseAsksEachCompoundOnce) {
  sc.host.SetWallClockStart({13, 47, 5});
  std::set<int> asked;
  for (int n = 1; n <= kCourseCompounds; ++n) {
    // Leftovers of the previous problem: an answer shown, a grading copy, hints taken.
    for (size_t p = 0; p <= 6; ++p) {
      s.exercise.KOTAE[p] = 4;
      s.exercise.DUM[p] = 5;
      s.flow.SEIKAI[p][0] = 9;
    }
    s.exercise.GENTEN = 3;
    ASSERT_EQ(RunRoutine(SelectProblem), kReturned);
    EXPECT_EQ(s.flow.IMON, n);
    EXPECT_EQ(s.exercise.GENTEN, 0);
    for (size_t p = 0; p <= 6; ++p) {
      EXPECT_EQ(s.exercise.KOTAE[p], 0) << "problem " << n << ", position " << p;
      EXPECT_EQ(s.exercise.DUM[p], 0);
      EXPECT_EQ(s.flow.SEIKAI[p][0], 0);
    }
    const int mno = RoundToInt(s.flow.MNO);
    EXPECT_GE(mno, 1);
    EXPECT_LE(mno, kCourseCompounds);
    EXPECT_TRUE(asked.insert(mno).second) << "compound " << mno << " asked twice";
    EXPECT_EQ(s.flow.SUMI[static_cast<size_t>(mno)], 1);
  }
  EXPECT_EQ(asked.size(), static_cast<size_t>(kCourseCompounds));
  // One problem more would have nothing to ask: a program error, not an endless search.
  EXPECT_THROW(RunRoutine(SelectProblem), std::logic_error);
}

TEST_F(SelectProblemTest, PreparingNoticeIsShownForTheWholePause) {
  // Something of an earlier screen, on both planes.
  sc.machine.SetScreen(3, 1, 0, 1);
  sc.machine.SetTextCursor(0, 23);
  sc.machine.PutText("XXXX");
  sc.machine.DrawLine(0, 0, 639, 399, 2, LineKind::kFilledBox);
  sc.ops.clear();
  ASSERT_EQ(RunRoutine(SelectProblem), kReturned);

  ASSERT_FALSE(sc.ops.empty());
  const OperationRecord& first = sc.ops.front();
  EXPECT_EQ(first.kind, OperationRecord::Kind::kSetScreen);
  EXPECT_EQ(first.args, (std::array<int, 4>{3, 1, 0, 1}));
  const OperationRecord& last = sc.ops.back();
  EXPECT_EQ(last.kind, OperationRecord::Kind::kPause);
  EXPECT_EQ(last.args[0], 10000);
  EXPECT_EQ(sc.NowMicros(), 10000 * kPauseTurnMicros);

  EXPECT_EQ(sc.machine.ShownPage(), 0);
  EXPECT_EQ(sc.machine.ActivePage(), 0);
  EXPECT_EQ(Cells(28, 12, 20), "問題を作成しています");
  EXPECT_EQ(AttrOver(28, 12, 20), attr::ForColour(5));
  EXPECT_TRUE(Blank(0, 23, 80));
  // The white frame, and nothing else of the red page left.
  EXPECT_EQ(sc.machine.PixelAt(0, 184, 176), 7);
  EXPECT_EQ(sc.machine.PixelAt(0, 424, 224), 7);
  EXPECT_EQ(sc.machine.PixelAt(0, 300, 176), 7);
  EXPECT_EQ(sc.machine.PixelAt(0, 184, 200), 7);
  EXPECT_EQ(sc.machine.PixelAt(0, 185, 177), 0);
  EXPECT_EQ(sc.machine.PixelAt(0, 183, 176), 0);
  EXPECT_EQ(sc.machine.PixelAt(0, 0, 0), 0);

  ExpectMatchesGolden(sc.Dump(), "flow-preparing.txt");
  ExpectFrameMatchesGolden(sc.ComposedFrame(), "flow-preparing.png");
  ExpectMeaningMatchesGolden(sc.machine, "flow-preparing");
}

}  // namespace
}  // namespace aromatics::testing
