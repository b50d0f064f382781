// The position cursor and answer entry: moving, wrapping, what each position shows, digits only.
#include <gtest/gtest.h>

#include <string>

#include "display/text.h"
#include "exercise/exercise.h"
#include "exercise/exercise_internal.h"
#include "exercise_fixture.h"

namespace aromatics::testing {
namespace {

using K = Pc98Key;

// Drives the cursor and the answer entry on a drawn exercise screen, then reads back the program
// state, the text cells and the pixels. Each test starts from problem 1 with an empty answer and
// the cursor on position 1. Some tests call the entry and cursor routines directly; others feed
// scripted keys to the key loop, which ends when the script runs out. KNUM holds the cursor
// position and KOTAE the digit entered at each position, with 0 for empty.
class CursorEntryTest : public ::testing::Test {
 protected:
  void SetUp() override { f.StartProblem(1); }
  // Position p's stub, inner pixels only (the outer one lies on the box edge).
  bool StubDrawn(int p) {
    const auto& r = f.s.ring;
    const int x1 = RoundToInt(r.KX1[p]), y1 = RoundToInt(r.KY1[p]);
    const int x2 = RoundToInt(r.KX2[p]), y2 = RoundToInt(r.KY2[p]);
    // The midpoint stays clear of both ends, which lie on the box edge and on the ring. At
    // position 1 it is (174,140).
    const int mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    return f.Pixel(mx, my) == 6;
  }
  bool BoxDrawn(int p) {
    const auto& r = f.s.ring;
    // One sample on the left edge and one on the bottom edge, each 5 pixels from a corner. For
    // position 1 these are (164,109) and (253,136), clear of the stub at x 174.
    return f.Pixel(RoundToInt(r.WX1[p]), RoundToInt(r.WY1[p]) + 5) == 2 &&
           f.Pixel(RoundToInt(r.WX2[p]) - 5, RoundToInt(r.WY2[p])) == 2;
  }
  ExerciseFixture f;
};

struct MoveCase {
  int from;
  Pc98Key key;
  int to;
};

TEST_F(CursorEntryTest, ArrowsMoveAndWrapAround) {
  const MoveCase cases[] = {
      {1, K::Right, 2}, {6, K::Right, 1}, {6, K::Down, 1}, {3, K::Down, 4},
      {1, K::Left, 6},  {1, K::Up, 6},    {4, K::Up, 3},   {2, K::Left, 1},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
    // The cases share one screen, so the cursor left by the previous case must go while KNUM still
    // names its position. Setting KNUM first would leave the old box behind.
    EraseCursor(f.s, f.m);
    f.s.exercise.KNUM = static_cast<float>(c.from);
    DrawCursor(f.s, f.m);
    // True means the loop was still waiting for a key; false would mean that it ended the problem.
    EXPECT_TRUE(f.RunKeyLoop(ScriptAction::Tap(c.key)));
    EXPECT_EQ(f.s.exercise.KNUM, c.to);
    EXPECT_TRUE(BoxDrawn(c.to));
    EXPECT_TRUE(StubDrawn(c.to));
    EXPECT_FALSE(BoxDrawn(c.from));
    EXPECT_FALSE(StubDrawn(c.from));
  }
}

TEST_F(CursorEntryTest, LeavingAnEmptyPositionRestoresTheVertexPixel) {
  // The stub's lower end is the ring's own vertex at y 144, so erasing the stub must not leave a
  // hole there.
  CursorNext(f.s, f.m);
  // Position 1: stub gone, the ring's top vertex yellow again, the box gone.
  for (int y = 136; y <= 143; ++y) EXPECT_EQ(f.Pixel(174, y), 0) << y;
  EXPECT_EQ(f.Pixel(174, 144), 6);
  EXPECT_FALSE(BoxDrawn(1));
  // The slanted edges at the vertex are whole.
  EXPECT_EQ(f.Pixel(175, 145), 6);
  EXPECT_EQ(f.Pixel(173, 145), 6);
}

TEST_F(CursorEntryTest, LeavingAFilledPositionKeepsItsStubButNotItsBox) {
  // EnterSubstituent takes the typed digit from I_S and the position from KNUM, which is still 1.
  f.s.exercise.I_S = std::string(1, '3');  // (a literal trips a false -Wrestrict in GCC 12)
  EnterSubstituent(f.s, f.m);
  CursorNext(f.s, f.m);
  for (int y = 137; y <= 144; ++y) EXPECT_EQ(f.Pixel(174, y), 6) << y;
  // The stub's outer pixel went with the box edge it lies on.
  EXPECT_EQ(f.Pixel(174, 136), 0);
  EXPECT_FALSE(BoxDrawn(1));
  EXPECT_EQ(f.Cells(21, 7, 11), "ＣＯＯＨ   ");
}

struct EntryCase {
  int position;
  int digit;
  int column, row;
  const char* text;  // the whole 11-column field
};

// Positions 1 to 4 start their formula at the left of the field. Positions 5 and 6 reverse it and
// push it right, so that the bonded atom meets the ring: ＳＯ3Ｈ becomes ＨＯ3Ｓ after four blanks. The
// second entry at position 6 replaces an 11-column formula with a 4-column one, so its seven
// blanks also prove that the old text was wiped.
TEST_F(CursorEntryTest, FormulaPlacementAtEveryPosition) {
  const EntryCase cases[] = {
      {1, 1, 21, 7, "ＣＨ3      "},  {2, 1, 32, 11, "ＣＨ3      "}, {3, 9, 32, 16, "ＣＨＯ     "},
      {4, 6, 21, 20, "ＯＣＯＣＨ3"}, {5, 1, 1, 16, "      Ｈ3Ｃ"},  {6, 7, 1, 11, "Ｈ3ＣＯＯＣ"},
      {5, 8, 1, 16, "    ＨＯ3Ｓ"},  {6, 2, 1, 11, "       ＨＯ"},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "position " << c.position << " digit " << c.digit);
    f.Type(c.position, c.digit);
    EXPECT_EQ(f.s.exercise.KOTAE[c.position], c.digit);
    EXPECT_EQ(f.Cells(c.column, c.row, 11), c.text);
    // Printed in green.
    const std::string text = c.text;
    // The byte index serves as a column offset because only one-byte blanks come before it: six
    // blanks in a field at column 1 give column 7.
    const int first = c.column + static_cast<int>(text.find_first_not_of(' '));
    EXPECT_EQ(f.Attribute(first, c.row), 0x81);
  }
}

TEST_F(CursorEntryTest, OnlyDigitsOneToNineEnterAndAnotherDigitReplaces) {
  struct Step {
    Pc98Key key;
    int kotae;
    const char* field;
  };
  // The steps build on each other at position 1: a refused key must leave the digit of the step
  // before, as 0 and minus leave the 2.
  const Step steps[] = {
      {K::Digit0, 0, "           "},  {K::A, 0, "           "},      {K::Digit7, 7, "ＣＯＯＣＨ3"},
      {K::Digit2, 2, "ＯＨ       "},  {K::Digit0, 2, "ＯＨ       "}, {K::Minus, 2, "ＯＨ       "},
      {K::Keypad5, 5, "ＮＯ2      "}, {K::Digit9, 9, "ＣＨＯ     "},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(static_cast<int>(step.key));
    EXPECT_TRUE(f.RunKeyLoop(ScriptAction::Tap(step.key)));
    EXPECT_EQ(f.s.exercise.KOTAE[1], step.kotae);
    EXPECT_EQ(f.Cells(21, 7, 11), step.field);
    EXPECT_EQ(f.s.exercise.KNUM, 1);
    EXPECT_TRUE(BoxDrawn(1));
  }
  for (int p = 2; p <= 6; ++p) EXPECT_EQ(f.s.exercise.KOTAE[p], 0);
}

TEST_F(CursorEntryTest, DelEmptiesThePositionAndTheStubGoesWhenTheCursorLeaves) {
  EXPECT_TRUE(f.RunKeyLoop(Join(
      {ScriptAction::Tap(K::Right), ScriptAction::Tap(K::Digit4), ScriptAction::Tap(K::Del)})));
  EXPECT_EQ(f.s.exercise.KOTAE[2], 0);
  EXPECT_EQ(f.Cells(32, 11, 11), std::string(11, ' '));
  // The stub belongs to the cursor as well as to the answer, so it stays until the cursor moves
  // on.
  EXPECT_TRUE(StubDrawn(2));
  EXPECT_TRUE(BoxDrawn(2));
  EXPECT_TRUE(f.RunKeyLoop(ScriptAction::Tap(K::Right)));
  EXPECT_FALSE(StubDrawn(2));
  EXPECT_EQ(f.Pixel(243, 184), 6);  // vertex 2
}

// Held-key combinations: only the key itself, or with its row's lock, counts.
struct ComboCase {
  const char* name;
  std::vector<Pc98Key> held;   // pressed first and kept down
  std::vector<Pc98Key> locks;  // engaged before
  Pc98Key key;
  int moved;     // cursor steps clockwise (mod 6)
  bool cleared;  // DEL took effect
};

// The expected moves are not uniform: SHIFT stops right, up and DEL here, but left still moves. A
// second arrow held down adds its own step, so right with down gives 2 and up with right cancels
// to 0.
TEST_F(CursorEntryTest, HeldKeyCombinations) {
  const ComboCase cases[] = {
      {"→", {}, {}, K::Right, 1, false},
      {"→ カナ", {}, {K::Kana}, K::Right, 1, false},
      {"→ CAPS", {}, {K::Caps}, K::Right, 1, false},
      {"→ SHIFT", {K::Shift}, {}, K::Right, 0, false},
      {"→ CTRL", {K::Ctrl}, {}, K::Right, 0, false},
      {"→ GRPH", {K::Grph}, {}, K::Right, 0, false},
      {"↑ カナ", {}, {K::Kana}, K::Up, -1, false},
      {"↑ SHIFT", {K::Shift}, {}, K::Up, 0, false},
      {"← CAPS", {}, {K::Caps}, K::Left, -1, false},
      {"← SHIFT", {K::Shift}, {}, K::Left, -1, false},
      {"← TAB", {K::Tab}, {}, K::Left, 0, false},
      {"← COPY", {K::Copy}, {}, K::Left, 0, false},
      {"↓ CAPS", {}, {K::Caps}, K::Down, 1, false},
      {"↓ keypad −", {K::KeypadMinus}, {}, K::Down, 0, false},
      {"↓ keypad /", {K::KeypadSlash}, {}, K::Down, 0, false},
      {"↓ カナ", {}, {K::Kana}, K::Down, 1, false},
      {"→ and ↓", {K::Right}, {}, K::Down, 2, false},
      {"→ and ↑", {K::Up}, {}, K::Right, 0, false},
      {"DEL", {}, {}, K::Del, 0, true},
      {"DEL カナ", {}, {K::Kana}, K::Del, 0, true},
      {"DEL SHIFT", {K::Shift}, {}, K::Del, 0, false},
      {"DEL CTRL", {K::Ctrl}, {}, K::Del, 0, false},
  };
  for (const ComboCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new machine for each case, so that no lock or held key carries over into the next.
    ExerciseFixture g;
    g.StartProblem(1);
    g.Type(1, 5);  // something for DEL to clear
    g.s.exercise.KNUM = 1;
    std::vector<ScriptAction> script;
    for (Pc98Key lock : c.locks) script.push_back(ScriptAction::Lock(lock, true));
    for (Pc98Key k : c.held) {
      script.push_back(ScriptAction::Press(k));
      // Lets the loop deal with the held key before the next action, so that its own effect falls
      // before the baseline.
      script.push_back(ScriptAction::WaitKeyWait());
    }
    // Whatever the held keys did on their own is the baseline.
    float before = 0;
    script.push_back(ScriptAction::Call([&] { before = g.s.exercise.KNUM; }));
    for (ScriptAction& a : ScriptAction::Tap(c.key)) script.push_back(std::move(a));
    EXPECT_TRUE(g.RunKeyLoop(std::move(script)));
    // Brings a wrapped move into 0 to 5, since % keeps the sign of a negative difference. From 6
    // to 1 the difference is -5, which becomes 1; an expected -1 becomes 5 in the same way.
    const int moved = ((static_cast<int>(g.s.exercise.KNUM - before) % 6) + 6) % 6;
    EXPECT_EQ(moved, ((c.moved % 6) + 6) % 6);
    EXPECT_EQ(g.s.exercise.KOTAE[1] == 0, c.cleared);
  }
}

}  // namespace
}  // namespace aromatics::testing
