// Showing the answer: the key's arrangement replaces the learner's on screen and in KOTAE.
#include <gtest/gtest.h>

#include <string>

#include "display/text.h"
#include "exercise/exercise.h"
#include "exercise/exercise_internal.h"
#include "exercise_fixture.h"

namespace aromatics::testing {
namespace {

struct FieldCase {
  int column, row;
  const char* text;  // the whole 11-column field
};

struct AnswerCase {
  int mno;
  FieldCase fields[6];
  bool stub[6];
};

TEST(ShowAnswer, FillsTheRingFromTheStoredKey) {
  const AnswerCase cases[] = {
      {1,  // toluene
       {{21, 7, "ＣＨ3      "},
        {32, 11, "           "},
        {32, 16, "           "},
        {21, 20, "           "},
        {1, 16, "           "},
        {1, 11, "           "}},
       {true, false, false, false, false, false}},
      {15,  // picric acid
       {{21, 7, "ＯＨ       "},
        {32, 11, "ＮＯ2      "},
        {32, 16, "           "},
        {21, 20, "ＮＯ2      "},
        {1, 16, "           "},
        {1, 11, "      Ｏ2Ｎ"}},
       {true, true, false, true, false, true}},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.mno);
    ExerciseFixture f;
    f.StartProblem(c.mno);
    // The learner had filled some other positions and left the cursor on position 3.
    f.Type(2, 9);
    f.Type(3, 6);
    f.Type(5, 7);
    f.s.exercise.KNUM = 1;
    CursorNext(f.s, f.m);
    CursorNext(f.s, f.m);
    ShowAnswer(f.s, f.m);
    EXPECT_EQ(f.s.exercise.KNUM, 7);
    const Arrangement key = f.KeyOf(c.mno);
    const RingState& r = f.s.ring;
    for (int p = 1; p <= 6; ++p) {
      SCOPED_TRACE(p);
      EXPECT_EQ(f.s.exercise.KOTAE[p], key[p - 1]);
      const FieldCase& field = c.fields[p - 1];
      EXPECT_EQ(f.Cells(field.column, field.row, 11), field.text);
      // Full stub, outer pixel included, or none; the vertex pixel is yellow either way.
      const int x1 = RoundToInt(r.KX1[p]), y1 = RoundToInt(r.KY1[p]);
      const int x2 = RoundToInt(r.KX2[p]), y2 = RoundToInt(r.KY2[p]);
      EXPECT_EQ(f.Pixel(x1, y1), 6);
      EXPECT_EQ(f.Pixel((x1 + x2) / 2, (y1 + y2) / 2), c.stub[p - 1] ? 6 : 0);
      EXPECT_EQ(f.Pixel(x2, y2), c.stub[p - 1] ? 6 : 0);
      // No red box anywhere.
      EXPECT_EQ(f.Pixel(RoundToInt(r.WX1[p]), RoundToInt(r.WY1[p]) + 5), 0);
      EXPECT_EQ(f.Pixel(RoundToInt(r.WX2[p]) - 5, RoundToInt(r.WY2[p])), 0);
    }
  }
}

TEST(ShowAnswer, RightAlignedFormulaAtPositionSix) {
  ExerciseFixture f;
  f.StartProblem(15);
  ShowAnswer(f.s, f.m);
  EXPECT_EQ(f.Cells(7, 11, 5), "Ｏ2Ｎ");
  EXPECT_EQ(f.Cells(1, 11, 6), "      ");
  EXPECT_EQ(f.Attribute(7, 11), 0x81);
  EXPECT_EQ(f.Attribute(11, 11), 0x81);
}

}  // namespace
}  // namespace aromatics::testing
