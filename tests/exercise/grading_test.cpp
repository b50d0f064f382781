// Grading: the twelve symmetric images of every key accepted, other arrangements refused;
// scoring, the score field, the feedback messages and the celebration's order of operations.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "exercise/exercise.h"
#include "exercise/exercise_internal.h"
#include "exercise_fixture.h"
#include "state/idioms.h"

namespace aromatics::testing {
namespace {

// The answer turned by `shift` positions and, when `mirrored`, reflected: position p of the
// result holds the key's position image(p).
Arrangement Image(const Arrangement& key, int shift, bool mirrored) {
  Arrangement out{};
  for (int p = 0; p < 6; ++p) {
    const int q = mirrored ? (6 - p) % 6 : p;  // reflection through the axis of positions 1 and 4
    out[static_cast<size_t>((q + shift) % 6)] = key[static_cast<size_t>(p)];
  }
  return out;
}

std::set<Arrangement> AllImages(const Arrangement& key) {
  std::set<Arrangement> images;
  for (int shift = 0; shift < 6; ++shift) {
    images.insert(Image(key, shift, false));
    images.insert(Image(key, shift, true));
  }
  return images;
}

const std::string kPraise = "☆☆☆☆☆　正解です　☆☆☆☆☆";

// Grades the answer as ESC does and judges by what the learner gets: true for the praise on the
// message line and five points, false for no points and the line blank again after the error
// message. A wrong answer stays entered. Anything else fails the test.
bool Grades(ExerciseFixture& f, const Arrangement& answer) {
  for (size_t p = 1; p <= 6; ++p) f.s.exercise.KOTAE[p] = static_cast<float>(answer[p - 1]);
  f.s.flow.TOKUTEN = 0;
  GradeAnswer(f.s, f.m);
  const bool praised = f.Cells(24, 23, 32) == kPraise && f.s.flow.TOKUTEN == 5;
  const bool refused = f.Cells(0, 23, 70) == std::string(70, ' ') && f.s.flow.TOKUTEN == 0;
  EXPECT_NE(praised, refused) << "score " << f.s.flow.TOKUTEN << ", line " << f.Cells(0, 23, 70);
  if (refused) {
    for (size_t p = 1; p <= 6; ++p) EXPECT_EQ(f.s.exercise.KOTAE[p], answer[p - 1]) << p;
  }
  return praised;
}

class EveryCompound : public ::testing::TestWithParam<int> {};

TEST_P(EveryCompound, AcceptsTheTwelveImagesOfItsKeyAndNothingElseTried) {
  ExerciseFixture f;
  const int mno = GetParam();
  f.StartProblem(mno);
  const Arrangement key = f.KeyOf(mno);

  for (int shift = 0; shift < 6; ++shift) {
    for (bool mirrored : {false, true}) {
      const Arrangement a = Image(key, shift, mirrored);
      EXPECT_TRUE(Grades(f, a)) << "shift " << shift << (mirrored ? " mirrored" : "");
    }
  }

  std::vector<Arrangement> wrong;
  wrong.push_back({0, 0, 0, 0, 0, 0});
  // Every other compound with the same molecular formula (the isomers) in all its images.
  for (int other = 1; other <= kCourseCompounds; ++other) {
    if (other != mno && f.s.content.SIKI[other] == f.s.content.SIKI[mno]) {
      for (const Arrangement& a : AllImages(f.KeyOf(other))) wrong.push_back(a);
    }
  }
  // One group replaced by another, and one group too many.
  Arrangement replaced = key;
  replaced[0] = replaced[0] % 9 + 1;
  wrong.push_back(replaced);
  Arrangement extra = key;
  for (int& v : extra) {
    if (v == 0) {
      v = 1;
      break;
    }
  }
  wrong.push_back(extra);
  for (const Arrangement& a : wrong) {
    ASSERT_EQ(AllImages(key).count(a), 0u);  // the case really is wrong
    EXPECT_FALSE(Grades(f, a)) << a[0] << a[1] << a[2] << a[3] << a[4] << a[5];
  }
}

INSTANTIATE_TEST_SUITE_P(TheCourse, EveryCompound, ::testing::Range(1, kCourseCompounds + 1));

struct NamedCase {
  int mno;
  Arrangement answer;
  bool correct;
  int variant;  // FR that found it
};

TEST(GradeAnswer, NamedArrangements) {
  const NamedCase cases[] = {
      {3, {1, 1, 0, 0, 0, 0}, true, 1},   // ortho-xylene as stored
      {3, {0, 0, 0, 1, 1, 0}, true, 1},   // turned
      {3, {1, 0, 0, 0, 0, 1}, true, 1},   // turned the other way
      {3, {1, 0, 1, 0, 0, 0}, false, 2},  // meta for ortho
      {3, {1, 0, 0, 1, 0, 0}, false, 2},  // para for ortho
      {11, {2, 0, 0, 0, 0, 3}, true, 2},  // salicylic acid mirrored
      {11, {0, 0, 0, 3, 2, 0}, true, 2},  // mirrored and turned
      {11, {3, 2, 0, 0, 0, 0}, true, 2},  // the mirror image turned by one
      {11, {2, 0, 3, 0, 0, 0}, false, 2}, {15, {0, 5, 2, 5, 0, 5}, true, 1},  // picric acid turned
      {15, {5, 5, 2, 0, 5, 0}, false, 2},
  };
  for (const NamedCase& c : cases) {
    ExerciseFixture f;
    f.StartProblem(c.mno);
    EXPECT_EQ(Grades(f, c.answer), c.correct) << "compound " << c.mno;
    EXPECT_EQ(f.s.exercise.FR, c.variant) << "compound " << c.mno;
  }
}

// ---------------------------------------------------------------- GradeAnswer on the screen

class GradeAnswerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CaptureRingImages(f.s, f.m);
    f.StartProblem(3, 1, 0);
  }
  void Enter(const Arrangement& a) {
    for (int p = 1; p <= 6; ++p) {
      if (a[static_cast<size_t>(p - 1)] != 0) f.Type(p, a[static_cast<size_t>(p - 1)]);
    }
    f.s.exercise.KNUM = 1;
  }
  ExerciseFixture f;
};

TEST_F(GradeAnswerTest, WrongAnswerShowsTheRedMessageThenClearsItAndCostsNothing) {
  Enter({1, 0, 1, 0, 0, 0});
  f.s.exercise.GENTEN = 2;
  std::vector<OperationRecord> log;
  f.m.SetOperationLog(&log);
  std::string shown;
  int attribute = 0;
  // Look at the message while the long pause runs.
  f.host.SetScript({ScriptAction::Advance(100'000), ScriptAction::Call([&] {
                      shown = f.Cells(29, 23, 22);
                      attribute = f.Attribute(29, 23);
                    })});
  GradeAnswer(f.s, f.m);
  f.m.SetOperationLog(nullptr);
  EXPECT_EQ(shown, "化学式に誤りがあります");
  EXPECT_EQ(attribute, 0x45);
  EXPECT_EQ(f.s.exercise.IOK, 0);
  EXPECT_EQ(f.s.flow.TOKUTEN, 0);
  EXPECT_EQ(f.s.exercise.GENTEN, 2);
  EXPECT_EQ(f.Cells(0, 23, 70), std::string(70, ' '));
  for (int c = 0; c < 70; ++c) EXPECT_EQ(f.Attribute(c, 23) & 0x04, 0);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].kind, OperationRecord::Kind::kPause);
  EXPECT_EQ(log[0].args[0], 20000);
  // The learner's entry stays.
  EXPECT_EQ(f.s.exercise.KOTAE[3], 1);
  EXPECT_EQ(f.Cells(32, 16, 5), "ＣＨ3");
}

TEST_F(GradeAnswerTest, CorrectAnswerShowsTheGreenAndTheYellowRingInTurnForAThousandTurnsEach) {
  Enter({0, 0, 0, 1, 1, 0});
  // What the ring area shows, every 100 Pause turns from the start of grading: G for the green
  // ring (a vertex only B2's ring has), Y for the yellow one (a vertex only B1's has).
  constexpr int64_t kSample = 100 * kPauseTurnMicros;
  std::string seen;
  f.host.SetScript({});
  for (int i = 0; i < 300; ++i) {
    f.host.Append(ScriptAction::Advance(i == 0 ? 10 : kSample));
    f.host.Append(ScriptAction::Call([&] {
      const bool green = f.Pixel(214, 155) == 4, yellow = f.Pixel(174, 144) == 6;
      seen += green == yellow ? '?' : green ? 'G' : 'Y';
    }));
  }
  const int64_t start = f.host.NowMicros();
  GradeAnswer(f.s, f.m);
  EXPECT_EQ(f.s.exercise.IOK, 1);
  // Grading takes 19 showings of 1000 turns, then 3000 turns before the answer and 5000 after.
  EXPECT_EQ(f.host.NowMicros() - start, 27000 * kPauseTurnMicros);

  // The samples as runs of one picture: ten of each, green first; the last yellow one stays.
  std::string order;
  std::vector<size_t> lengths;
  for (char c : seen) {
    if (!order.empty() && order.back() == c) {
      ++lengths.back();
    } else {
      order += c;
      lengths.push_back(1);
    }
  }
  EXPECT_EQ(order, "GYGYGYGYGYGYGYGYGYGY");
  ASSERT_EQ(lengths.size(), 20u);
  for (size_t i = 0; i + 1 < lengths.size(); ++i) EXPECT_EQ(lengths[i], 10u) << "showing " << i;
  EXPECT_EQ(lengths.back(), 80u);  // 3000 + 5000 turns, until grading returns
}

TEST_F(GradeAnswerTest, CelebrationPastesB2ThenB1AndLeavesTheYellowRing) {
  Enter({1, 1, 0, 0, 0, 0});
  // The cursor on position 5, whose input box reaches x 3.
  CursorPrevious(f.s, f.m);
  CursorPrevious(f.s, f.m);
  ASSERT_EQ(f.Pixel(3, 260), 2);
  // Markers just inside and just outside the window (1,96)–(352,352).
  const std::pair<int, int> inside[] = {{1, 96}, {352, 96}, {1, 352}, {352, 352}};
  const std::pair<int, int> outside[] = {{353, 96}, {1, 95}, {352, 353}, {353, 352}};
  for (auto [x, y] : inside) f.m.PlotPixel(static_cast<float>(x), static_cast<float>(y), 3);
  for (auto [x, y] : outside) f.m.PlotPixel(static_cast<float>(x), static_cast<float>(y), 3);
  // (174,144) is a vertex of B1's ring only, (214,155) of B2's only; (174,140) lies on the stub
  // of position 1 and (3,260) on the input box of position 5.
  struct Seen {
    int b1_vertex, b2_vertex, stub, box;
  };
  std::vector<Seen> seen;
  f.host.SetScript({});
  for (int i = 0; i < 19; ++i) {
    f.host.Append(ScriptAction::Advance(i == 0 ? 10 : 1000 * kPauseTurnMicros));
    f.host.Append(ScriptAction::Call([&] {
      seen.push_back({f.Pixel(174, 144), f.Pixel(214, 155), f.Pixel(174, 140), f.Pixel(3, 260)});
    }));
  }
  GradeAnswer(f.s, f.m);
  // During each pause exactly one image is on screen, the green one first; nothing else of the
  // ring area survives the clearing.
  ASSERT_EQ(seen.size(), 19u);
  for (size_t i = 0; i < 19; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].b1_vertex, i % 2 == 0 ? 0 : 6);
    EXPECT_EQ(seen[i].b2_vertex, i % 2 == 0 ? 4 : 0);
    EXPECT_EQ(seen[i].stub, 0);
    EXPECT_EQ(seen[i].box, 0);
  }
  // The last image stays: the yellow ring; the frame at x 0 and the legend outside the window
  // are untouched.
  EXPECT_EQ(f.Pixel(174, 144), 6);
  EXPECT_EQ(f.Pixel(214, 155), 0);
  EXPECT_EQ(f.Pixel(0, 200), 7);
  EXPECT_EQ(f.Pixel(360, 95), 7);
  for (auto [x, y] : inside) EXPECT_EQ(f.Pixel(x, y), 0) << x << "," << y;
  for (auto [x, y] : outside) EXPECT_EQ(f.Pixel(x, y), 3) << x << "," << y;
  EXPECT_EQ(f.m.ActivePage(), 0);
  EXPECT_EQ(f.m.ShownPage(), 0);
}

TEST_F(GradeAnswerTest, CorrectAnswerMessageAndStoredArrangementAfterARotatedAnswer) {
  Enter({0, 0, 0, 1, 1, 0});
  std::string message;
  int attribute = 0;
  f.host.SetScript({ScriptAction::Advance(10), ScriptAction::Call([&] {
                      message = f.Cells(24, 23, 32);
                      attribute = f.Attribute(24, 23);
                    })});
  GradeAnswer(f.s, f.m);
  EXPECT_EQ(message, "☆☆☆☆☆　正解です　☆☆☆☆☆");
  EXPECT_EQ(attribute, 0xA7);
  // The message stays after the routine.
  EXPECT_EQ(f.Cells(24, 23, 32), "☆☆☆☆☆　正解です　☆☆☆☆☆");
  EXPECT_EQ(f.Attribute(55, 23), 0xA7);
  EXPECT_EQ(f.Attribute(56, 23) & 0x04, 0);
  // KOTAE and the screen show positions 1 and 2, not 4 and 5.
  const Arrangement stored = {1, 1, 0, 0, 0, 0};
  for (size_t p = 1; p <= 6; ++p) EXPECT_EQ(f.s.exercise.KOTAE[p], stored[p - 1]) << p;
  EXPECT_EQ(f.Cells(21, 7, 11), "ＣＨ3      ");
  EXPECT_EQ(f.Cells(32, 11, 11), "ＣＨ3      ");
  EXPECT_EQ(f.Cells(21, 20, 11), std::string(11, ' '));
  EXPECT_EQ(f.Cells(1, 16, 11), std::string(11, ' '));
  EXPECT_EQ(f.Pixel(174, 140), 6);  // stub of position 1
  EXPECT_EQ(f.Pixel(174, 308), 0);  // none at 4
  EXPECT_EQ(f.s.flow.TOKUTEN, 5);
}

struct ScoreCase {
  float before, genten, after;
  int first_column;
  const char* digits;
};

TEST(GradeAnswerScore, PointsAndScoreField) {
  const ScoreCase cases[] = {
      {0, 0, 5, 74, "５"},     {5, 0, 10, 72, "１０"},  {95, 0, 100, 70, "１００"},
      {7, 2, 10, 72, "１０"},  {40, 5, 40, 72, "４０"}, {0, 5, 0, 74, "０"},
      {50, 4, 51, 72, "５１"},
  };
  for (const ScoreCase& c : cases) {
    ExerciseFixture f;
    CaptureRingImages(f.s, f.m);
    f.StartProblem(1, 1, c.before);
    f.Type(3, 1);
    f.s.exercise.KNUM = 1;
    f.s.exercise.GENTEN = c.genten;
    GradeAnswer(f.s, f.m);
    SCOPED_TRACE(c.after);
    EXPECT_EQ(f.s.exercise.IOK, 1);
    EXPECT_EQ(f.s.flow.TOKUTEN, c.after);
    // Full praise whatever the points.
    EXPECT_EQ(f.Cells(24, 23, 32), "☆☆☆☆☆　正解です　☆☆☆☆☆");
    EXPECT_EQ(f.Cells(c.first_column, 2, 76 - c.first_column), c.digits);
    EXPECT_EQ(f.Cells(76, 2, 2), "点");
    for (int col = 70; col <= 77; ++col) EXPECT_EQ(f.Attribute(col, 2), 0xE5) << col;
  }
}

TEST(GradeAnswerScore, WrongThenRightAddsThePointsOnce) {
  ExerciseFixture f;
  CaptureRingImages(f.s, f.m);
  f.StartProblem(4, 3, 20);  // m-xylene
  f.s.exercise.GENTEN = 1;
  f.Type(1, 1);
  f.Type(2, 1);  // ortho
  f.s.exercise.KNUM = 1;
  GradeAnswer(f.s, f.m);
  EXPECT_EQ(f.s.exercise.IOK, 0);
  GradeAnswer(f.s, f.m);
  EXPECT_EQ(f.s.flow.TOKUTEN, 20);
  f.s.exercise.KNUM = 2;
  ClearPosition(f.s, f.m);
  f.Type(5, 1);  // positions 1 and 5: meta
  f.s.exercise.KNUM = 1;
  GradeAnswer(f.s, f.m);
  EXPECT_EQ(f.s.exercise.IOK, 1);
  EXPECT_EQ(f.s.flow.TOKUTEN, 24);
}

}  // namespace
}  // namespace aromatics::testing
