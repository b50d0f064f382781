// The end of a problem: the RETURN prompt and its held-key test, and after the last compound the
// end of the practice with the practise-again question.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "flow/flow_fixture.h"
#include "shell/program.h"
#include "shell/shell_internal.h"

namespace aromatics::testing {
namespace {

using FinishProblemTest = FlowTest;

// 26 full-width characters at two columns each make 52 columns, which is where the 52 in the cell
// checks comes from; a changed text needs those checks changed with it.
constexpr char kReturnPrompt[] = "リタ－ンキ－を押して下さい。新しい問題を作成します。";

// A problem's last screen (compound mno answered, explanation declined), then the end step.
std::function<void(State&, Machine&)> FinishOn(FlowBench& b, int mno, int imon) {
  // The bench is captured by reference and must outlive the run; mno and imon are copied, since
  // the parameters are gone by the time the routine is called.
  return [&b, mno, imon](State& s, Machine& m) {
    b.AnsweredScreen(m, mno, imon);
    FinishProblem(s, m);
  };
}

struct KeyCase {
  const char* name;
  // Only queues input on the scenario; the keys take effect later, while the routine runs.
  std::function<void(Scenario&)> keys;
};

TEST_F(FinishProblemTest, OnlyReturnAloneInItsRowStartsTheNextProblem) {
  const KeyCase ignored[] = {
      {"SPACE", [](Scenario& c) { c.Tap(Pc98Key::Space); }},
      {"ESC", [](Scenario& c) { c.Tap(Pc98Key::Esc); }},
      {"a letter", [](Scenario& c) { c.Tap(Pc98Key::A); }},
      {"a digit", [](Scenario& c) { c.Tap(Pc98Key::Digit7); }},
      {"y", [](Scenario& c) { c.Tap(Pc98Key::Y); }},
      {"RETURN with keypad 8 held",
       [](Scenario& c) {
         // The press comes before the tap and the release after it, so the keypad key is down for
         // the whole of the RETURN stroke.
         c.Press(Pc98Key::Keypad8).Tap(Pc98Key::Return).Release(Pc98Key::Keypad8);
       }},
      {"RETURN with the keypad point held",
       [](Scenario& c) {
         c.Press(Pc98Key::KeypadPeriod).Tap(Pc98Key::Return).Release(Pc98Key::KeypadPeriod);
       }},
  };
  for (const KeyCase& c : ignored) {
    SCOPED_TRACE(c.name);
    FlowBench b;
    b.AskAllBut({4, 11});
    b.sc.Wait();
    c.keys(b.sc);
    // kExhausted means the script ran out while the step was still waiting, which is how an
    // ignored key shows; had the key counted, the result would be kReturned.
    EXPECT_EQ(b.RunRoutine(FinishOn(b, 4, kCourseCompounds - 1)), Scenario::kExhausted);
    EXPECT_EQ(b.Cells(14, 23, 52), kReturnPrompt);
  }

  AskAllBut({4});
  sc.Wait().Tap(Pc98Key::Return);
  ASSERT_EQ(RunRoutine(FinishOn(*this, 4, kCourseCompounds - 1)), kReturned);
  // The prompt is shown at once, in green reverse over exactly its 52 cells.
  EXPECT_EQ(sc.ops.end() - std::find_if(sc.ops.begin(), sc.ops.end(),
                                        [](const OperationRecord& r) {
                                          // With no pause recorded find_if returns end() and the
                                          // difference is 0; otherwise it counts the operations
                                          // from the first pause onward.
                                          return r.kind == OperationRecord::Kind::kPause;
                                        }),
            0);
  EXPECT_EQ(Cells(14, 23, 52), kReturnPrompt);
  EXPECT_EQ(AttrOver(14, 23, 52), 0x85);
  // The field covers columns 14 to 65 (14 + 52 = 66), so 13 and 66 are the neighbours that must
  // not carry the highlight.
  EXPECT_NE(sc.Attr(13, 23), 0x85);
  EXPECT_NE(sc.Attr(66, 23), 0x85);
}

TEST_F(FinishProblemTest, ReturnPromptScreen) {
  AskAllBut({8});
  // The explanation read with its answers, then the prompt over the message line.
  sc.Wait().Tap(Pc98Key::Y).Wait().Tap(Pc98Key::Help);
  // The shot has to be queued before RETURN, because that key ends the step.
  sc.Wait().Shot("prompt").Tap(Pc98Key::Return);
  ASSERT_EQ(RunRoutine([this](State& st, Machine& m) {
              AnsweredScreen(m, 3, 2);
              ExplainCompound(st, m);
              FinishProblem(st, m);
            }),
            kReturned);
  const Shot& shot = sc.ShotNamed("prompt");
  ExpectMatchesGolden(shot.text, "flow-return-prompt.txt");
  ExpectFrameMatchesGolden(shot.frame, "flow-return-prompt.png");
  ExpectMatchesGolden(shot.meaning, "flow-return-prompt.meaning.txt");
}

struct EndCase {
  const char* name;
  std::function<void(Scenario&)> keys;
  // What RunRoutine must give: restarted, terminated, or exhausted when the question is still
  // open.
  int outcome;
};

TEST_F(FinishProblemTest, AfterTheLastCompoundThePracticeEnds) {
  const EndCase cases[] = {
      {"y", [](Scenario& c) { c.Tap(Pc98Key::Y); }, kRestarted},
      {"Y", [](Scenario& c) { c.Press(Pc98Key::Shift).Tap(Pc98Key::Y); }, kRestarted},
      {"kana ﾝ", [](Scenario& c) { c.Lock(Pc98Key::Kana, true).Tap(Pc98Key::Y); }, kRestarted},
      {"n", [](Scenario& c) { c.Tap(Pc98Key::N); }, kTerminated},
      {"N", [](Scenario& c) { c.Press(Pc98Key::Shift).Tap(Pc98Key::N); }, kTerminated},
      {"kana ﾐ", [](Scenario& c) { c.Lock(Pc98Key::Kana, true).Tap(Pc98Key::N); }, kTerminated},
      {"RETURN, SPACE and a digit, then ﾐ",
       [](Scenario& c) {
         // These three keys must leave the question waiting, so that the kana N behind them is
         // what decides the outcome.
         c.Tap(Pc98Key::Return).Tap(Pc98Key::Space).Tap(Pc98Key::Digit1);
         c.Lock(Pc98Key::Kana, true).Tap(Pc98Key::N);
       },
       kTerminated},
      {"RETURN alone", [](Scenario& c) { c.Tap(Pc98Key::Return); }, Scenario::kExhausted},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    FlowBench b;
    b.AskAllBut({});
    // Expectations inside a callback that never runs cannot fail, so the flags prove that both
    // looks at the screen took place.
    bool message_seen = false;
    // 1.5 s of Pause(10000), then the message for Pause(20000): look in the middle of it.
    b.sc.AdvanceMs(1000).Call([&](Machine&) {
      EXPECT_TRUE(b.Blank(0, 23, 70)) << "the last screen stays unchanged at first";
    });
    // 1000 + 1500 = 2500 ms: the message stands from 1.5 s to 4.5 s, as 20000 pause turns last
    // twice as long as the first 10000.
    b.sc.AdvanceMs(1500).Call([&](Machine&) {
      EXPECT_EQ(b.Cells(32, 23, 16), "全問終了しました");
      // The highlight is wider than the text: columns 24 to 55, with the 16-column message at 32
      // to 47, leaving 8 columns on either side.
      EXPECT_EQ(b.AttrOver(24, 23, 32), 0x65);
      EXPECT_NE(b.sc.Attr(23, 23), 0x65);
      EXPECT_NE(b.sc.Attr(56, 23), 0x65);
      message_seen = true;
    });
    bool question_seen = false;
    b.sc.Wait().Call([&](Machine&) {
      EXPECT_EQ(b.Cells(24, 23, 32), "もう一度、練習しますか（Ｙ／Ｎ）");
      EXPECT_EQ(b.AttrOver(24, 23, 32), 0xC5);
      // Both pauses, 10000 + 20000 turns, must have run out before the question appears.
      EXPECT_GE(b.sc.NowMicros(), 30000 * kPauseTurnMicros);
      question_seen = true;
    });
    // Queued last, so the keys arrive only after the question has been checked.
    c.keys(b.sc);
    EXPECT_EQ(b.RunRoutine(FinishOn(b, 17, kCourseCompounds)), c.outcome);
    EXPECT_TRUE(message_seen);
    EXPECT_TRUE(question_seen);
  }
}

TEST_F(FinishProblemTest, EndOfPracticeScreen) {
  AskAllBut({});
  // The same moment as in the test above, reached in one step.
  sc.AdvanceMs(2500).Shot("end").Wait().Tap(Pc98Key::N);
  ASSERT_EQ(RunRoutine(FinishOn(*this, 17, kCourseCompounds)), kTerminated);
  const Shot& shot = sc.ShotNamed("end");
  ExpectMatchesGolden(shot.text, "flow-end-of-practice.txt");
  ExpectFrameMatchesGolden(shot.frame, "flow-end-of-practice.png");
  ExpectMatchesGolden(shot.meaning, "flow-end-of-practice.meaning.txt");
}

}  // namespace
}  // namespace aromatics::testing

namespace aromatics::testing {
namespace {

// The last problem's end step inside the program's shell: y runs everything again on a fresh
// state, ﾐ leaves the program with exit code 0.
TEST(FinishProblemShell, YesStartsAfreshAndKanaNLeavesWithExitCodeZero) {
  Scenario sc;
  int runs = 0;
  std::vector<float> score_at_start;
  // The first answer restarts the routine and the second ends the program, so the order decides
  // the number of runs.
  sc.Wait().Tap(Pc98Key::Y).Wait().Lock(Pc98Key::Kana, true).Tap(Pc98Key::N);
  const int code = sc.Run([&](Machine& m) {
    return RunShell(m, [&](State& s, Machine& mm) {
      ++runs;
      // Recorded before the fields are overwritten below. If the state survived the restart, the
      // second entry would be 48 + kCourseCompounds + 1 instead of 0.
      score_at_start.push_back(s.flow.TOKUTEN + s.flow.IMON + s.flow.SUMI[5]);
      s.content.MMAX = kCourseCompounds;
      s.flow.TOKUTEN = 48;
      s.flow.IMON = kCourseCompounds;
      // SUMI is filled from index 1, and together with IMON at the last problem this sets up a
      // finished course without playing it.
      for (size_t i = 1; i <= kCourseCompounds; ++i) s.flow.SUMI[i] = 1;
      FinishProblem(s, mm);
    });
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(score_at_start, (std::vector<float>{0, 0}));
  EXPECT_TRUE(sc.host.ScriptDone());
}

}  // namespace
}  // namespace aromatics::testing
