// The explanation viewer: the question and its answer keys, the record in the legend panel, the
// answers on HELP, and the quit question during the waits.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "flow/flow_fixture.h"
#include "shell/program.h"
#include "shell/shell_internal.h"
#include "support/text_columns.h"

namespace aromatics::testing {
namespace {

using ExplainCompoundTest = FlowTest;

// The screen a problem of compound mno ends with, then the viewer.
std::function<void(State&, Machine&)> ExplainOn(FlowBench& b, int mno) {
  return [&b, mno](State& s, Machine& m) {
    b.AnsweredScreen(m, mno);
    ExplainCompound(s, m);
  };
}

// Yellow frame around the text rows, white frame around the answers.
bool ExplanationFrames(const Machine& m) {
  return m.PixelAt(0, 359, 63) == 6 && m.PixelAt(0, 623, 255) == 6 && m.PixelAt(0, 500, 63) == 6 &&
         m.PixelAt(0, 359, 271) == 7 && m.PixelAt(0, 623, 351) == 7;
}

struct AnswerCase {
  const char* name;
  std::function<void(Scenario&)> keys;
  bool explained;
};

TEST_F(ExplainCompoundTest, QuestionTakesOnlyTheYesAndNoKeys) {
  const AnswerCase cases[] = {
      {"n", [](Scenario& c) { c.Tap(Pc98Key::N); }, false},
      {"N", [](Scenario& c) { c.Press(Pc98Key::Shift).Tap(Pc98Key::N).Release(Pc98Key::Shift); },
       false},
      {"kana ﾐ", [](Scenario& c) { c.Lock(Pc98Key::Kana, true).Tap(Pc98Key::N); }, false},
      {"y", [](Scenario& c) { c.Tap(Pc98Key::Y).Wait().Tap(Pc98Key::Help); }, true},
      {"Y",
       [](Scenario& c) {
         c.Press(Pc98Key::Shift).Tap(Pc98Key::Y).Release(Pc98Key::Shift).Wait().Tap(Pc98Key::Help);
       },
       true},
      {"kana ﾝ",
       [](Scenario& c) { c.Lock(Pc98Key::Kana, true).Tap(Pc98Key::Y).Wait().Tap(Pc98Key::Help); },
       true},
      {"other keys first, then n",
       [](Scenario& c) {
         c.Tap(Pc98Key::Return).Tap(Pc98Key::Digit5).Tap(Pc98Key::A).Tap(Pc98Key::Space);
         c.Tap(Pc98Key::Esc).Tap(Pc98Key::Help).Tap(Pc98Key::N);
       },
       false},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    FlowBench b;
    b.sc.Wait();
    c.keys(b.sc);
    ASSERT_EQ(b.RunRoutine(ExplainOn(b, 3)), kReturned);
    if (c.explained) {
      EXPECT_EQ(b.Cells(46, 4, 30),
                b.s.content.BUN[1] + std::string(30 - TextColumns(b.s.content.BUN[1]), ' '));
      EXPECT_TRUE(ExplanationFrames(b.sc.machine));
      EXPECT_EQ(b.Cells(25, 23, 30), "ＨＥＬＰキ－で答が表示されます");
      EXPECT_EQ(b.AttrOver(25, 23, 30), 0xE5);
    } else {
      // Nothing changed: the legend is there, the question stays highlighted.
      EXPECT_EQ(b.Cells(45, 6, 6), "基番号");
      EXPECT_EQ(b.Cells(45, 7, 4), "　１");
      EXPECT_TRUE(b.Blank(45, 4, 34));
      EXPECT_EQ(b.sc.machine.PixelAt(0, 407, 150), 7);  // a grid line of the legend
      EXPECT_EQ(b.Cells(23, 23, 34), "この物質の説明をしますか（Ｙ／Ｎ）");
      EXPECT_EQ(b.AttrOver(23, 23, 34), 0xC5);
      EXPECT_NE(b.sc.Attr(22, 23), 0xC5);
      EXPECT_NE(b.sc.Attr(57, 23), 0xC5);
    }
  }
}

// The record's text lines on rows 4.. and its answers on rows 17.., padded to 31 columns.
void ExpectRecordShown(const FlowBench& b, int mno) {
  const ContentState& c = b.s.content;
  const int blen = RoundToInt(c.BLEN), kaz = RoundToInt(c.KAZ);
  auto padded = [](const std::string& t) { return t + std::string(31 - TextColumns(t), ' '); };
  for (int i = 1; i <= 12; ++i) {
    const int row = 3 + i;
    if (i <= blen) {
      EXPECT_EQ(b.Cells(46, row, 31), padded(c.BUN[static_cast<size_t>(i)])) << "row " << row;
      EXPECT_EQ(b.sc.Attr(46, row), attr::ForColour(7)) << "row " << row;
    } else {
      EXPECT_TRUE(b.Blank(45, row, 32)) << "compound " << mno << ": row " << row << " not empty";
    }
  }
  for (int i = 1; i <= 5; ++i) {
    const int row = 16 + i;
    if (i <= kaz) {
      EXPECT_EQ(b.Cells(46, row, 31), padded(c.KOTOBA[static_cast<size_t>(i)])) << "row " << row;
      EXPECT_EQ(b.sc.Attr(46, row), attr::ForColour(6)) << "row " << row;
    } else {
      EXPECT_TRUE(b.Blank(45, row, 32)) << "compound " << mno << ": row " << row << " not empty";
    }
  }
}

TEST_F(ExplainCompoundTest, LongestRecordFillsTheTextRowsAndTheAnswerPanel) {
  sc.Wait().Tap(Pc98Key::Y).Wait().Tap(Pc98Key::Help);
  ASSERT_EQ(RunRoutine(ExplainOn(*this, 7)), kReturned);
  ASSERT_EQ(s.content.BLEN, 11);
  ASSERT_EQ(s.content.KAZ, 5);
  ExpectRecordShown(*this, 7);
  // The legend's grid lines and texts are gone; the frames stand where they should.
  EXPECT_EQ(sc.machine.PixelAt(0, 407, 150), 0);
  EXPECT_EQ(sc.machine.PixelAt(0, 511, 200), 0);
  EXPECT_TRUE(ExplanationFrames(sc.machine));
  EXPECT_TRUE(Blank(45, 15, 34));
  EXPECT_EQ(sc.machine.TextColor(), 6);
  // The ring with the stored answer and the question header stay.
  EXPECT_EQ(Cells(1, 4, 10), "【第１問】");
  EXPECT_EQ(sc.machine.PixelAt(0, 174, 144), 6);

  ExpectMatchesGolden(sc.Dump(), "flow-explanation.txt");
  ExpectFrameMatchesGolden(sc.ComposedFrame(), "flow-explanation.png");
  ExpectMeaningMatchesGolden(sc.machine, "flow-explanation");
}

TEST_F(ExplainCompoundTest, ShortRecordAfterALongOneLeavesTheRestEmpty) {
  sc.Wait().Tap(Pc98Key::Y).Wait().Tap(Pc98Key::Help);
  sc.Wait().Tap(Pc98Key::Y).Wait().Tap(Pc98Key::Help);
  ASSERT_EQ(RunRoutine([this](State& st, Machine& m) {
              ExplainOn(*this, 7)(st, m);
              ExplainOn(*this, 1)(st, m);
            }),
            kReturned);
  ASSERT_EQ(s.content.BLEN, 7);
  ASSERT_EQ(s.content.KAZ, 3);
  ExpectRecordShown(*this, 1);
}

TEST_F(ExplainCompoundTest, HelpCountsWithCapsLockButNotWithLeftArrowHeld) {
  {
    FlowBench b;
    b.sc.Wait().Tap(Pc98Key::Y).Wait().Lock(Pc98Key::Caps, true).Tap(Pc98Key::Help);
    ASSERT_EQ(b.RunRoutine(ExplainOn(b, 5)), kReturned);
    EXPECT_EQ(b.Cells(46, 17, 30).substr(0, b.s.content.KOTOBA[1].size()), b.s.content.KOTOBA[1]);
  }
  {
    FlowBench b;
    b.sc.Wait().Tap(Pc98Key::Y).Wait().Press(Pc98Key::Left).Tap(Pc98Key::Help);
    b.sc.Release(Pc98Key::Left).Tap(Pc98Key::Return).Tap(Pc98Key::Space);
    EXPECT_EQ(b.RunRoutine(ExplainOn(b, 5)), Scenario::kExhausted);
    EXPECT_TRUE(b.Blank(45, 17, 34));
    EXPECT_EQ(b.sc.machine.PixelAt(0, 359, 271), 0);
  }
}

TEST_F(ExplainCompoundTest, KeyAnsweringTheQuitQuestionIsNotTheAnswer) {
  sc.machine.SetStepHook([this] { ConfirmQuit(s, sc.machine); });
  sc.machine.ArmQuitTrap(true);
  bool checked = false;
  // f·1 at the question, N to the quit question: the question keeps waiting, row 23 blank.
  sc.Wait().Tap(Pc98Key::F1).Wait().Tap(Pc98Key::N).Wait().Call([&](Machine&) {
    EXPECT_TRUE(Blank(0, 23, 70));
    EXPECT_TRUE(Blank(45, 4, 34));
    EXPECT_EQ(Cells(45, 6, 6), "基番号");
    checked = true;
  });
  sc.Tap(Pc98Key::Y).Wait().Tap(Pc98Key::F1).Wait().Tap(Pc98Key::N).Wait().Tap(Pc98Key::Help);
  ASSERT_EQ(RunRoutine(ExplainOn(*this, 12)), kReturned);
  EXPECT_TRUE(checked);
  ExpectRecordShown(*this, 12);
  // The HELP message went with the quit question.
  EXPECT_TRUE(Blank(0, 23, 70));
}

}  // namespace
}  // namespace aromatics::testing
