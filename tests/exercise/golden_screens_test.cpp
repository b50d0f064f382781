// Golden screens of the exercise: formulas on the left of the ring, the hint, the wrong and the
// correct answer, the answer shown.
#include <gtest/gtest.h>

#include "exercise/exercise.h"
#include "exercise/exercise_internal.h"
#include "exercise_fixture.h"
#include "golden.h"

namespace aromatics::testing {
namespace {

TEST(ExerciseGolden, Hint) {
  ExerciseFixture f;
  f.StartProblem(12, 7, 25);  // the longest name and formula
  f.Type(1, 6);
  f.s.exercise.KNUM = 1;
  f.s.exercise.GENTEN = 1;
  f.host.SetScript({ScriptAction::Advance(1'000'000),
                    ScriptAction::Call([&] { ExpectGolden(f.m, "exercise-hint"); })});
  ShowHint(f.s, f.m);
  EXPECT_TRUE(f.host.ScriptDone());
}

TEST(ExerciseGolden, WrongAnswer) {
  ExerciseFixture f;
  f.StartProblem(5, 2, 5);  // p-xylene, answered as meta
  f.Type(1, 1);
  f.Type(3, 1);
  f.s.exercise.KNUM = 3;
  DrawCursor(f.s, f.m);
  f.host.SetScript({ScriptAction::Advance(1'000'000),
                    ScriptAction::Call([&] { ExpectGolden(f.m, "exercise-wrong"); })});
  GradeAnswer(f.s, f.m);
  EXPECT_TRUE(f.host.ScriptDone());
}

TEST(ExerciseGolden, LeftPositionsShowTheGroupBondedOnItsRight) {
  ExerciseFixture f;
  f.StartProblem(12, 3, 10);  // acetylsalicylic acid, being entered on the left of the ring
  f.Type(1, 3);
  f.Type(6, 6);  // the widest formula fills the field up to the bond
  f.Type(5, 8);  // a narrower one ends at the bond too
  f.s.exercise.KNUM = 5;
  DrawCursor(f.s, f.m);
  ExpectGolden(f.m, "exercise-left-positions");
}

TEST(ExerciseGolden, CorrectAnswerShowsTheStoredArrangement) {
  ExerciseFixture f;
  CaptureRingImages(f.s, f.m);
  f.StartProblem(3, 1, 0);  // o-xylene, answered at positions 4 and 5
  f.Type(4, 1);
  f.Type(5, 1);
  f.s.exercise.KNUM = 1;
  GradeAnswer(f.s, f.m);
  ExpectGolden(f.m, "exercise-correct");
}

TEST(ExerciseGolden, AnswerShown) {
  ExerciseFixture f;
  f.StartProblem(15, 4, 15);  // picric acid, given up
  f.Type(1, 2);
  f.Type(3, 5);
  f.s.exercise.KNUM = 1;
  ShowAnswer(f.s, f.m);
  ExpectGolden(f.m, "exercise-answer");
}

}  // namespace
}  // namespace aromatics::testing
