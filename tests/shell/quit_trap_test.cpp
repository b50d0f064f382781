// The f·1 trap through the headless host: the quit question interrupts pauses and key waits,
// keeps the interrupted routine's values, and Y ends the program with exit code 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/font.h"
#include "display/text.h"
#include "exercise/exercise_internal.h"
#include "host/common/guarded_main.h"
#include "shell/program.h"
#include "shell/shell_internal.h"
#include "state/idioms.h"
#include "support/scenario.h"
#include "support/terminal_host.h"

namespace aromatics {
namespace {

using K = Pc98Key;

// Sixteen full-width characters of two cells each, so the question takes 32 cells: columns 23 to
// 54 when it starts at column 23. The bounds in QuestionShown, in the pixel loops and in the
// blank-line check after Y follow from this length and change with the wording.
constexpr const char* kQuestion = "終了してよろしいですか（Ｙ／Ｎ）";

// What a routine saw, for the assertions after the run.
struct Seen {
  // Stays -1 when the routine never gets past its pause, since 0 is a valid virtual time.
  int64_t pause_end = -1;
  std::vector<std::string> keys;
  std::string key_text_after;
};

// Demands the exact text and attribute 0x65 on each of its 32 cells, and also that columns 22 and
// 55 do not have 0x65. A bar that is one cell too long or shifted therefore counts as not shown.
// Only row 23 is looked at.
bool QuestionShown(const Scenario& s) {
  if (s.CellsText(23, 23, 32) != kQuestion) return false;
  for (int c = 23; c < 55; ++c) {
    if (s.Attr(c, 23) != 0x65) return false;
  }
  return s.Attr(22, 23) != 0x65 && s.Attr(55, 23) != 0x65;
}

TEST(QuitTrap, QuestionLooksAsItShould) {
  Scenario s;
  s.Wait().Press(K::F1).Wait().Shot("quit").Tap(K::Y);
  const int exit_code =
      s.Run([](Machine& m) { return RunShell(m, [](State&, Machine& mm) { AwaitKey(mm); }); });
  EXPECT_EQ(exit_code, 0);
  const Shot& shot = s.ShotNamed("quit");
  ExpectMatchesGolden(shot.text, "shell/quit-question.txt");
  ExpectMatchesGolden(shot.meaning, "shell/quit-question.meaning.txt");
  ExpectFrameMatchesGolden(shot.frame, "shell/quit-question.png");
  // Dark characters on a magenta bar over columns 23..54, nothing around it.
  int magenta = 0, dark = 0;
  for (int y = 23 * 16; y < 24 * 16; ++y) {
    for (int x = 0; x < 640; ++x) {
      const uint8_t p = shot.frame.At(x, y);
      const bool inside = x >= 23 * 8 && x < 55 * 8;
      if (!inside) {
        ASSERT_EQ(p, 0) << x << "," << y;
      } else {
        magenta += p == 3;
        dark += p == 0;
      }
    }
  }
  // Every pixel of the bar is one or the other, and the dark ones are the question's glyphs.
  int glyph_pixels = 0;
  for (char32_t c : DecodeUtf8("終了してよろしいですか（Ｙ／Ｎ）")) {
    const uint8_t* glyph = FullWidthGlyph(c);
    for (int b = 0; b < 32; ++b) glyph_pixels += __builtin_popcount(glyph[b]);
  }
  EXPECT_EQ(dark, glyph_pixels);
  EXPECT_EQ(magenta + dark, 32 * 8 * 16);
}

// In virtual time, F1 comes at 0.5 s, N about 3 s later at 3.5 s, and the 1.5 s pause then ends
// near 4.5 s. The time the question stays open must not be charged to the pause.
TEST(QuitTrap, DuringAPauseTheRestOfThePauseRunsAfterN) {
  Scenario s;
  Seen seen;
  int64_t question_at = -1, answered_at = -1;
  // The clock has to be read inside a Call, at that step of the run; read while the script is
  // being built, it would give the time before the run.
  s.AdvanceMs(500).Press(K::F1).Wait().Call([&](Machine&) { question_at = s.NowMicros(); });
  s.Call([&](Machine&) { EXPECT_TRUE(QuestionShown(s)); });
  s.AdvanceMs(3000).Press(K::N).Call([&](Machine&) { answered_at = s.NowMicros(); });
  s.Wait().Release(K::N);
  const int exit_code = s.Run([&](Machine& m) {
    return RunShell(m, [&](State&, Machine& mm) {
      mm.Pause(10000);  // 1.5 s
      seen.pause_end = s.NowMicros();
      AwaitKey(mm);
    });
  });
  // The routine ends in a key wait for which the script has no key left, so kExhausted shows that
  // N let the program go on and did not end it.
  EXPECT_EQ(exit_code, Scenario::kExhausted);
  ASSERT_GE(question_at, 0);
  // 0.5 s of the pause ran before the question, so 1.0 s runs after N: not more, not less.
  const int64_t after = seen.pause_end - answered_at;
  EXPECT_GE(after, 1'000'000 - HeadlessHost::kKeyPollQuantumMicros);
  EXPECT_LE(after, 1'000'000 + HeadlessHost::kKeyPollQuantumMicros);
  // 4.5 s in all. A pause that kept counting behind the question would have ended right after N,
  // at about 3.5 s.
  EXPECT_GE(seen.pause_end, 1'500'000 + 3'000'000);
}

// The hint's clock waits last until the wall clock's next second; a key still ends them at once.
TEST(QuitTrap, DuringTheHintTheQuestionComesAtOnceAndTheHintStillEndsOnTime) {
  // Unlike the pause, the hint ends on a wall-clock second, so nothing is added for the time the
  // question was open. The N must also not count as the key that cuts the hint short, which the
  // lower bound on hint_end checks.
  Scenario s;
  int64_t hint_start = -1, hint_end = -1, pressed_at = -1, question_at = -1;
  std::string clock_start, clock_end;
  s.AdvanceMs(500).Call([&](Machine&) { pressed_at = s.NowMicros(); }).Press(K::F1);
  s.Wait().Call([&](Machine&) {
    question_at = s.NowMicros();
    EXPECT_TRUE(QuestionShown(s));
  });
  s.Tap(K::N).Wait();
  s.Run([&](Machine& m) {
    return RunShell(m, [&](State& st, Machine& mm) {
      hint_start = s.NowMicros();
      clock_start = mm.ClockText();
      ShowHint(st, mm);
      hint_end = s.NowMicros();
      clock_end = mm.ClockText();
      AwaitKey(mm);
    });
  });
  ASSERT_GE(question_at, 0);
  // Less than one present interval from key to question: F1 has to break into the clock wait and
  // may not be left until the wait's next second.
  EXPECT_LT(question_at - pressed_at, kPresentIntervalMicros);
  // The wall clock started at 10:00:00 with the run, so the hint ends as its third second ends.
  ASSERT_LT(hint_start, 500'000);
  // Before 0.5 s, so that the F1 pressed at that moment really falls within the hint.
  EXPECT_EQ(clock_start, "10:00:00");
  EXPECT_EQ(clock_end, "10:00:03");
  EXPECT_GE(hint_end, 3'000'000);
  EXPECT_LT(hint_end, 3'000'000 + kPresentIntervalMicros);
}

// The question stores its answer in st.quit.I_S while the routine uses st.exercise.I_S. If they
// shared one field, or if N stayed in the key buffer, the second wait would give "n" instead of
// "5".
TEST(QuitTrap, DuringAKeyWaitTheRoutineKeepsItsKeyTextAndWaitsOn) {
  Scenario s;
  Seen seen;
  s.Wait().Tap(K::A).Press(K::F1).Wait().Tap(K::N).Tap(K::Digit5);
  s.Run([&](Machine& m) {
    return RunShell(m, [&](State& st, Machine& mm) {
      st.exercise.I_S = AwaitKey(mm);
      seen.keys.push_back(st.exercise.I_S);
      st.exercise.I_S = AwaitKey(mm);  // the N that answered the question is not taken here
      seen.keys.push_back(st.exercise.I_S);
      seen.key_text_after = st.quit.I_S;
    });
  });
  EXPECT_EQ(seen.keys, (std::vector<std::string>{"a", "5"}));
  EXPECT_EQ(seen.key_text_after, "n");  // the question's own key text
}

// Right, Right and 3 are typed ahead of F1 and would be the first keys the routine's wait receives
// if the question did not discard them. The second round holds SHIFT, with which F1 must raise the
// question just the same.
TEST(QuitTrap, TypedAheadKeysAreLost) {
  for (bool shift : {false, true}) {
    Scenario s;
    Seen seen;
    // Typed during the pause (no key wait happens there, so press and release directly).
    s.AdvanceMs(100);
    for (K k : {K::Right, K::Right, K::Digit3}) s.Press(k).Release(k);
    if (shift) s.Press(K::Shift);
    s.Press(K::F1).Release(K::F1);
    if (shift) s.Release(K::Shift);
    s.Wait().Tap(K::N).Tap(K::Digit7);
    s.Run([&](Machine& m) {
      return RunShell(m, [&](State&, Machine& mm) {
        mm.Pause(10000);
        seen.keys.push_back(AwaitKey(mm));
      });
    });
    EXPECT_EQ(seen.keys, (std::vector<std::string>{"7"})) << "shift " << shift;
  }
}

// The question does not put back the prompt it covered: the routine finds columns 0 to 69 blank
// and the colour and cursor reset, whatever it had set itself.
TEST(QuitTrap, AfterNTheMessageLineIsBlankColourSevenCursorOnRow24) {
  Scenario s;
  s.Wait().Press(K::F1).Wait().Tap(K::N);
  s.Call([&](Machine& m) {
    for (int c = 0; c < 70; ++c) {
      EXPECT_EQ(s.CellsText(c, 23, 1), " ") << c;
      EXPECT_EQ(s.Attr(c, 23), 0xE1) << c;
    }
    EXPECT_EQ(s.CellsText(70, 23, 10), "keepthis10");  // columns 70..79 untouched
    EXPECT_EQ(m.TextColor(), 7);
    EXPECT_EQ(m.CursorColumn(), 0);
    EXPECT_EQ(m.CursorRow(), 24);
  });
  s.Run([&](Machine& m) {
    return RunShell(m, [&](State& st, Machine& mm) {
      // A prompt to be wiped: 17 full-width characters fill 34 cells, columns 14 to 47, in colour
      // 2 with highlight 12 * 16 + 5 = 0xC5. None of it may survive the N.
      mm.SetTextCursor(14, 23);
      mm.SetTextColor(2);
      mm.PutText("この物質の説明をしますか（Ｙ／Ｎ）", false);
      mm.SetTextCursor(70, 23);
      mm.PutText("keepthis10", false);
      HighlightCells(st.highlight, mm, 34, 23, 14, 12, 5);
      AwaitKey(mm);
    });
  });
}

TEST(QuitTrap, F1WhileTheQuestionIsShownAsksAgainRightAfterN) {
  Scenario s;
  int asked_again = 0;
  // The first F1 raises the question and two more arrive while it is shown. They count as one: the
  // question returns once after the first N and is gone after the second.
  s.Wait().Press(K::F1).Release(K::F1).Wait().Press(K::F1).Release(K::F1).Press(K::F1);
  s.Wait().Tap(K::N);
  s.Call([&](Machine&) { asked_again += QuestionShown(s); });  // shown once more, at once
  s.Tap(K::N).Call([&](Machine&) { EXPECT_FALSE(QuestionShown(s)); });
  s.Tap(K::Digit2);
  std::vector<std::string> keys;
  s.Run([&](Machine& m) {
    return RunShell(m, [&](State&, Machine& mm) { keys.push_back(AwaitKey(mm)); });
  });
  EXPECT_EQ(asked_again, 1);
  EXPECT_EQ(keys, (std::vector<std::string>{"2"}));
}

// Ends with kExhausted because none of these keys answers, so the script runs out with the
// question still waiting.
TEST(QuitTrap, OtherKeysDoNothingWhileTheQuestionIsShown) {
  Scenario s;
  s.Wait().Press(K::F1).Wait();
  for (K k : {K::A, K::Return, K::Space, K::Esc, K::Digit1, K::Help, K::Del, K::Right}) s.Tap(k);
  s.Lock(K::Kana, true).Tap(K::K).Lock(K::Kana, false);  // ﾉ is no answer
  s.Call([&](Machine&) { EXPECT_TRUE(QuestionShown(s)); });
  const int exit_code =
      s.Run([](Machine& m) { return RunShell(m, [](State&, Machine& mm) { AwaitKey(mm); }); });
  EXPECT_EQ(exit_code, Scenario::kExhausted);
}

TEST(QuitTrap, YesAnswersEndTheProgramWithExitCodeZero) {
  // The Y key gives a different text in each case: "y", "Y" with SHIFT, and "ﾝ" with the カナ lock.
  // All three have to be accepted.
  const struct {
    K key;
    bool shift, kana;
  } cases[] = {{K::Y, false, false}, {K::Y, true, false}, {K::Y, false, true}};
  for (const auto& c : cases) {
    Scenario s;
    s.Wait().Press(K::F1).Wait();
    if (c.kana) s.Lock(K::Kana, true);
    if (c.shift) s.Press(K::Shift);
    s.Tap(c.key);
    int after_question = 0;
    const int exit_code = s.Run([&](Machine& m) {
      return RunShell(m, [&](State&, Machine& mm) {
        AwaitKey(mm);
        ++after_question;
      });
    });
    EXPECT_EQ(exit_code, 0);
    // The interrupted AwaitKey must not return to the routine: Y leaves the shell from inside the
    // wait.
    EXPECT_EQ(after_question, 0);
    EXPECT_EQ(s.CellsText(23, 23, 32), std::string(32, ' '));  // the default screen again
  }
}

TEST(QuitTrap, RealProgramEndsOnF1ThenY) {
  Scenario s;
  s.AdvanceMs(50).Press(K::F1).Release(K::F1).Wait().Tap(K::Y);
  EXPECT_EQ(s.Run(), 0);

  // The same on a terminal that shows only the text plane, run as its main() would run it.
  testing::TerminalHost terminal({K::F1, K::Y});
  Machine machine(terminal);
  std::string error;
  EXPECT_EQ(RunGuarded([&] { return RunProgram(machine); }, error), kExitEnded);
  EXPECT_EQ(error, "");
  EXPECT_EQ(terminal.KeysTyped(), 2u);
  // Needed before planes.back() below, which is undefined on an empty vector.
  ASSERT_FALSE(terminal.planes.empty());
  const auto asked = std::find_if(terminal.planes.begin(), terminal.planes.end(),
                                  [](const std::vector<std::string>& plane) {
                                    return plane[23].find(kQuestion) != std::string::npos;
                                  });
  EXPECT_NE(asked, terminal.planes.end()) << "no present showed the quit question";
  // The default screen the program leaves behind: every row blank.
  for (const std::string& row : terminal.planes.back()) EXPECT_EQ(row, std::string(80, ' '));
}

// The score is recorded before it is set to 55, so a state carried over the restart would show up
// as {0, 55}. The trap must be armed again before the routine starts.
TEST(Shell, RestartRunsStartUpAgainWithAFreshState) {
  Scenario s;
  s.Wait().Tap(K::A).Wait();
  int runs = 0;
  std::vector<float> scores_seen;
  std::vector<bool> armed_at_start;
  s.Run([&](Machine& m) {
    return RunShell(m, [&](State& st, Machine& mm) {
      ++runs;
      scores_seen.push_back(st.flow.TOKUTEN);
      armed_at_start.push_back(mm.keyboard().TrapArmed());
      st.flow.TOKUTEN = 55;
      // Only the first run restarts; without this condition the shell would start over without
      // end.
      if (runs == 1) {
        mm.SeedRandom(77);
        mm.Restart();
      }
      AwaitKey(mm);
    });
  });
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(scores_seen, (std::vector<float>{0, 0}));
  EXPECT_EQ(armed_at_start, (std::vector<bool>{true, true}));
}

TEST(Shell, StartUpLeavesBothPagesAndTheTextPlaneBlankWithPageOneActive) {
  Scenario s;
  // The third argument picks the page to draw on. Both pages are filled and text is written
  // beforehand, so that blank screens afterwards are the work of start-up and not of a new
  // machine.
  s.machine.SetScreen(3, 1, 0, 1);
  s.machine.DrawLine(0, 0, 639, 399, 5, LineKind::kFilledBox);
  s.machine.SetScreen(3, 1, 1, 1);
  s.machine.DrawLine(0, 0, 639, 399, 5, LineKind::kFilledBox);
  s.machine.PutText("leftover", true);
  s.Run([&](Machine& m) {
    return RunShell(m, [&](State&, Machine& mm) {
      EXPECT_EQ(mm.ActivePage(), 1);
      EXPECT_EQ(mm.DisplayValue(), 0);
      EXPECT_EQ(mm.TextColor(), 7);
      // All 400 graphics lines selected, once for each page.
      const auto lines_selected = std::count_if(s.ops.begin(), s.ops.end(), [](const auto& r) {
        return r.kind == OperationRecord::Kind::kWritePort && r.args[0] == 0x68 && r.args[1] == 8;
      });
      EXPECT_EQ(lines_selected, 2);
      for (int page = 0; page < 2; ++page) {
        // ASSERT leaves only this lambda, at the first pixel that is not blank; the shell run
        // itself goes on.
        for (uint8_t p : mm.Page(page)) ASSERT_EQ(p, 0);
      }
      EXPECT_EQ(mm.CellAt(0, 0).ch, U' ');
    });
  });
}

}  // namespace
}  // namespace aromatics
