// The key loop's command keys: hint, grading and giving up, each only as the single key of its row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercise/exercise.h"
#include "exercise_fixture.h"

namespace aromatics::testing {
namespace {

using K = Pc98Key;

struct CommandCase {
  const char* name;
  std::vector<Pc98Key> held;   // pressed at the same moment as the key
  std::vector<Pc98Key> locks;  // engaged before
  Pc98Key key;
  bool correct_entry;  // the learner's entry matches the key
  // What happened:
  int genten;   // hints taken
  float score;  // points after
  bool shown;   // the answer was shown (KNUM 7, KOTAE = key)
};

TEST(ExerciseKeyLoop, CommandKeysAndTheirHeldKeyTests) {
  const CommandCase cases[] = {
      {"SPACE", {}, {}, K::Space, false, 1, 0, false},
      {"SPACE カナ", {}, {K::Kana}, K::Space, false, 1, 0, false},
      {"SPACE with STOP", {K::Stop}, {}, K::Space, false, 0, 0, false},
      {"SPACE with f·2", {K::F2}, {}, K::Space, false, 0, 0, false},
      {"SPACE with ESC", {K::Esc}, {}, K::Space, true, 0, 0, false},
      {"ESC, right", {}, {}, K::Esc, true, 0, 5, true},
      {"ESC, wrong", {}, {}, K::Esc, false, 0, 0, false},
      {"ESC with f·3", {K::F3}, {}, K::Esc, true, 0, 0, false},
      {"ESC with f·5", {K::F5}, {}, K::Esc, true, 0, 0, false},
      {"ESC CAPS", {}, {K::Caps}, K::Esc, true, 0, 5, true},
      {"HELP", {}, {}, K::Help, false, 0, 0, true},
      {"HELP CAPS", {}, {K::Caps}, K::Help, false, 0, 0, true},
      {"HELP with TAB", {K::Tab}, {}, K::Help, false, 0, 0, false},
      {"HELP with ←", {K::Left}, {}, K::Help, false, 0, 0, false},
      {"HELP with SHIFT", {K::Shift}, {}, K::Help, false, 0, 0, true},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExerciseFixture f;
    CaptureRingImages(f.s, f.m);
    f.StartProblem(11);  // salicylic acid: 2,3,0,0,0,0
    if (c.correct_entry) {
      f.Type(4, 2);  // mirrored and turned
      f.Type(3, 3);
    } else {
      f.Type(4, 2);
      f.Type(2, 3);
    }
    f.s.exercise.KNUM = 1;
    const auto entry = f.s.exercise.KOTAE;
    std::vector<ScriptAction> script;
    for (Pc98Key lock : c.locks) script.push_back(ScriptAction::Lock(lock, true));
    // Everything goes down before the loop reads the first character.
    for (Pc98Key k : c.held) script.push_back(ScriptAction::Press(k));
    for (ScriptAction& a : ScriptAction::Tap(c.key)) script.push_back(std::move(a));
    f.RunKeyLoop(std::move(script));
    EXPECT_EQ(f.s.exercise.GENTEN, c.genten);
    EXPECT_EQ(f.s.flow.TOKUTEN, c.score);
    if (c.shown) {
      EXPECT_EQ(f.s.exercise.KNUM, 7);
      EXPECT_EQ(f.s.exercise.KOTAE[1], 2);
      EXPECT_EQ(f.s.exercise.KOTAE[2], 3);
      EXPECT_EQ(f.s.exercise.KOTAE[4], 0);
    } else {
      EXPECT_EQ(f.s.exercise.KOTAE, entry);
    }
  }
}

TEST(ExerciseKeyLoop, AWrongGradeKeepsTheLoopRunningWithTheEntry) {
  ExerciseFixture f;
  CaptureRingImages(f.s, f.m);
  f.StartProblem(3);
  f.Type(1, 1);
  f.Type(3, 1);  // meta for ortho
  f.s.exercise.KNUM = 1;
  EXPECT_TRUE(f.RunKeyLoop(Join(
      {ScriptAction::Tap(K::Esc), ScriptAction::Tap(K::Right), ScriptAction::Tap(K::Digit1)})));
  EXPECT_EQ(f.s.flow.TOKUTEN, 0);
  EXPECT_EQ(f.s.exercise.KNUM, 2);
  EXPECT_EQ(f.s.exercise.KOTAE[2], 1);
  EXPECT_EQ(f.s.exercise.KOTAE[3], 1);
  EXPECT_EQ(f.Cells(0, 23, 70), std::string(70, ' '));
  // Now ortho-xylene is there three times over; take 3 away again and grade.
  f.RunKeyLoop(
      Join({ScriptAction::Tap(K::Right), ScriptAction::Tap(K::Del), ScriptAction::Tap(K::Esc)}));
  EXPECT_EQ(f.s.exercise.IOK, 1);
  EXPECT_EQ(f.s.flow.TOKUTEN, 5);
}

}  // namespace
}  // namespace aromatics::testing
