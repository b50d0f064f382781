// The headless host's virtual clock, script steps, key delivery and the guards against hanging.
#include "host/headless/headless_host.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scenario.h"

namespace aromatics {
namespace {

using Kind = ScriptAction::Kind;

// The host driven by hand, the way the machine drives it.
class HostClock : public ::testing::Test {
 protected:
  HeadlessHost host;
  Keyboard keyboard;

  void Script(std::vector<ScriptAction> steps) { host.SetScript(std::move(steps)); }
  // Lets the host run the steps that are due, then drains the typed characters until TakeChar
  // gives an empty string. The result of PumpInput is dropped here, so a test that cares about
  // closing calls PumpInput itself.
  std::string Pump() {
    host.PumpInput(keyboard);
    std::string typed;
    for (std::string ch = keyboard.TakeChar(); !ch.empty(); ch = keyboard.TakeChar()) typed += ch;
    return typed;
  }
};

TEST_F(HostClock, PausesAndClockWaitsJumpToTheirDeadline) {
  host.WaitUntil(5'000, WaitReason::kPause);
  EXPECT_EQ(host.NowMicros(), 5'000);
  host.WaitUntil(1'505'000, WaitReason::kClockWait);
  EXPECT_EQ(host.NowMicros(), 1'505'000);
}

TEST_F(HostClock, AnEmptyKeyPollMovesAQuantumAtMost) {
  // The advance gives the key waits below something to wait for; with no step left, a key wait
  // throws instead of moving time.
  Script({ScriptAction::Advance(1'000'000)});
  host.WaitUntil(900'000, WaitReason::kKeyWait);
  EXPECT_EQ(host.NowMicros(), HeadlessHost::kKeyPollQuantumMicros);
  host.WaitUntil(host.NowMicros() + 3'000, WaitReason::kKeyWait);  // a nearer deadline
  EXPECT_EQ(host.NowMicros(), HeadlessHost::kKeyPollQuantumMicros + 3'000);
  host.WaitUntil(0, WaitReason::kKeyWait);  // a deadline already gone still moves time
  EXPECT_EQ(host.NowMicros(), 2 * HeadlessHost::kKeyPollQuantumMicros + 3'000);
  EXPECT_EQ(host.key_waits(), 3);
}

TEST_F(HostClock, AWaitStopsWhereAnAdvanceEndsAndTheNextStepsRunThere) {
  // The first advance ends at 20'000, so the pause meant to last until 1'000'000 is cut short
  // there. The second is counted from that moment and ends at 20'000 + 5'000 = 25'000.
  Script({ScriptAction::Advance(20'000), ScriptAction::Press(Pc98Key::A),
          ScriptAction::Advance(5'000), ScriptAction::Press(Pc98Key::B)});
  EXPECT_EQ(Pump(), "");
  host.WaitUntil(1'000'000, WaitReason::kPause);
  EXPECT_EQ(host.NowMicros(), 20'000);
  EXPECT_EQ(Pump(), "a");
  // Key polls during the second advance, which ends between two quanta.
  host.WaitUntil(2'000'000, WaitReason::kKeyWait);
  EXPECT_EQ(host.NowMicros(), 25'000);
  EXPECT_EQ(Pump(), "b");
  EXPECT_TRUE(host.ScriptDone());
}

TEST_F(HostClock, AdvanceToWaitsForAnAbsoluteTimeAndPassesWhenItIsGone) {
  // At 12'000 the first step still blocks. The next wait stops at 30'000, where A is pressed; the
  // time 10'000 is past by then, so that step lets B through as well and one pump yields both
  // letters.
  Script({ScriptAction::AdvanceTo(30'000), ScriptAction::Press(Pc98Key::A),
          ScriptAction::AdvanceTo(10'000), ScriptAction::Press(Pc98Key::B)});
  host.WaitUntil(12'000, WaitReason::kPause);
  EXPECT_EQ(Pump(), "");
  host.WaitUntil(50'000, WaitReason::kPause);
  EXPECT_EQ(host.NowMicros(), 30'000);
  EXPECT_EQ(Pump(), "ab");
}

TEST_F(HostClock, AKeyWaitStepIsTakenByTheProgramsNextKeyWaitOnly) {
  Script({ScriptAction::WaitKeyWait(), ScriptAction::Press(Pc98Key::Digit1)});
  EXPECT_EQ(Pump(), "");
  host.WaitUntil(40'000, WaitReason::kPause);  // a pause does not take it
  EXPECT_EQ(Pump(), "");
  host.WaitUntil(1'040'000, WaitReason::kKeyWait);
  EXPECT_EQ(host.NowMicros(), 40'000);  // taken at once, no time passes
  EXPECT_EQ(Pump(), "1");
}

TEST_F(HostClock, StepsBeforeTheFirstBlockingOneRunAtTheFirstCall) {
  Script({ScriptAction::Press(Pc98Key::Q), ScriptAction::Press(Pc98Key::W),
          ScriptAction::WaitKeyWait(), ScriptAction::Press(Pc98Key::E)});
  EXPECT_EQ(Pump(), "qw");
}

TEST_F(HostClock, WaitingKeyEventsEndAWaitAtOnce) {
  Script({ScriptAction::Press(Pc98Key::A)});
  // Running the press leaves an event undelivered, so the wait returns at time 0 although its
  // deadline is a second away. Only after the pump has taken the event does the same wait run its
  // full length.
  host.WaitUntil(1'000'000, WaitReason::kPause);
  EXPECT_EQ(host.NowMicros(), 0);
  EXPECT_EQ(Pump(), "a");
  host.WaitUntil(1'000'000, WaitReason::kPause);
  EXPECT_EQ(host.NowMicros(), 1'000'000);
}

TEST_F(HostClock, ReleasesLocksAndCloseReachTheKeyboard) {
  Script({ScriptAction::Press(Pc98Key::Right), ScriptAction::Lock(Pc98Key::Kana, true),
          ScriptAction::WaitKeyWait(), ScriptAction::Release(Pc98Key::Right),
          ScriptAction::WaitKeyWait(), ScriptAction::Close()});
  EXPECT_TRUE(host.PumpInput(keyboard));
  // Rows are active low: a held or locked key clears its bit. Right has code 42 hex, which is row
  // 8, bit 2, and Kana has 45, row 8, bit 5, so FF loses 04 and 20 and leaves DB.
  EXPECT_EQ(keyboard.RowState(8), 0xDB);  // → held, カナ locked
  EXPECT_TRUE(keyboard.LockEngaged(Pc98Key::Kana));
  host.WaitUntil(1'000'000, WaitReason::kKeyWait);
  EXPECT_TRUE(host.PumpInput(keyboard));
  EXPECT_EQ(keyboard.RowState(8), 0xDF);
  host.WaitUntil(1'000'000, WaitReason::kKeyWait);
  EXPECT_FALSE(host.PumpInput(keyboard));
}

TEST_F(HostClock, WallClockRunsOnFromWhereItWasSetAndWrapsAtMidnight) {
  auto text = [&] {
    const WallClock w = host.WallClockNow();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", w.hours, w.minutes, w.seconds);
    return std::string(buf);
  };
  EXPECT_EQ(text(), "10:00:00");
  host.WaitUntil(1'999'999, WaitReason::kPause);
  EXPECT_EQ(text(), "10:00:01");  // whole seconds only
  // Set at 1'999'999, the clock reads 23:59:58 plus the whole seconds since: half a second at
  // 2'500'000 adds none, just over two at 4'000'000 reach midnight, and just over three at
  // 5'000'000 give 00:00:01.
  Script({ScriptAction::SetWallClock({23, 59, 58}), ScriptAction::Advance(10'000'000)});
  host.WaitUntil(2'500'000, WaitReason::kPause);  // the clock is set as this call begins
  EXPECT_EQ(text(), "23:59:58");
  host.WaitUntil(4'000'000, WaitReason::kPause);
  EXPECT_EQ(text(), "00:00:00");
  host.WaitUntil(5'000'000, WaitReason::kPause);
  EXPECT_EQ(text(), "00:00:01");
}

TEST_F(HostClock, AKeyWaitWithNothingLeftToDoThrows) {
  Script({ScriptAction::WaitKeyWait()});
  // This takes the only step without moving time, so the exception further down carries 3'000'000,
  // the time the two other waits reached.
  host.WaitUntil(1'000'000, WaitReason::kKeyWait);
  host.WaitUntil(2'000'000, WaitReason::kPause);  // pauses and clock waits go on
  host.WaitUntil(3'000'000, WaitReason::kClockWait);
  try {
    host.WaitUntil(4'000'000, WaitReason::kKeyWait);
    FAIL() << "no exception";
  } catch (const ScriptExhausted& e) {
    EXPECT_EQ(e.cause, ScriptExhausted::Cause::kScriptDone);
    EXPECT_EQ(e.at_micros, 3'000'000);
  }
}

TEST_F(HostClock, AProgramThatNeverWaitsForAKeyIsStopped) {
  int waits = 0;
  try {
    // The cap ends the loop if the guard doesn't act, so the test fails instead of hanging. The
    // guard must act on the first wait past kStallMicros, hence the window of one interval checked
    // below.
    for (; waits < 10'000'000; ++waits) {
      host.WaitUntil(host.NowMicros() + kPresentIntervalMicros, WaitReason::kPause);
    }
    FAIL() << "no exception";
  } catch (const ScriptExhausted& e) {
    EXPECT_EQ(e.cause, ScriptExhausted::Cause::kNoProgress);
    EXPECT_GT(e.at_micros, HeadlessHost::kStallMicros);
    EXPECT_LE(e.at_micros, HeadlessHost::kStallMicros + kPresentIntervalMicros);
  }
}

TEST_F(HostClock, ALongAdvanceIsNotMistakenForAStall) {
  Script({ScriptAction::Advance(3 * 3600 * 1'000'000LL), ScriptAction::Press(Pc98Key::A)});
  try {
    while (host.NowMicros() < 3 * 3600 * 1'000'000LL) {
      host.WaitUntil(host.NowMicros() + 1'000'000, WaitReason::kPause);
    }
    EXPECT_EQ(Pump(), "a");
    // This loop is left by the exception alone. The advance ended at 3 hours and the stop must
    // come after 5, so the script's own three hours must not bring it forward.
    for (;;) host.WaitUntil(host.NowMicros() + 1'000'000, WaitReason::kPause);
  } catch (const ScriptExhausted& e) {
    EXPECT_EQ(e.cause, ScriptExhausted::Cause::kNoProgress);
    EXPECT_GT(e.at_micros, 5 * 3600 * 1'000'000LL);
  }
}

TEST_F(HostClock, DeadlinesThatHaveAlreadyPassedCannotSpinForEver) {
  try {
    // Each deadline is the present moment, so the deadlines alone give the clock no reason to
    // move; the host must still notice that nothing happens.
    for (int i = 0; i < 10'000'000; ++i) host.WaitUntil(host.NowMicros(), WaitReason::kPause);
    FAIL() << "no exception";
  } catch (const ScriptExhausted& e) {
    EXPECT_EQ(e.cause, ScriptExhausted::Cause::kNoProgress);
  }
}

// The host under the real machine, with tiny programs in place of the real one.

TEST(HostWithMachine, APauseTakesExactlyItsVirtualTime) {
  Scenario s;
  int64_t after = -1;
  EXPECT_EQ(s.Run([&](Machine& m) {
    m.PutText("x");  // something to present while pausing
    m.Pause(20000);
    after = s.NowMicros();
    return 0;
  }),
            0);
  EXPECT_EQ(after, 20000 * kPauseTurnMicros);
  EXPECT_EQ(s.host.presents(), 1);  // the one change, shown at the pause's first turn
}

TEST(HostWithMachine, KeysReachPollKeyAndTheRowsAtTheScriptedKeyWait) {
  Scenario s;
  s.Wait(2).Tap(Pc98Key::Digit3).Press(Pc98Key::Esc);
  std::vector<std::string> seen;
  int esc_row = -1;
  const int code = s.Run([&](Machine& m) {
    for (;;) {
      std::string k = m.PollKey();
      if (k.empty()) continue;
      seen.push_back(k);
      if (k == "\x1b") {
        esc_row = m.KeyRowState(9);
        return 4;
      }
    }
  });
  EXPECT_EQ(code, 4);
  EXPECT_EQ(seen, (std::vector<std::string>{"3", "\x1b"}));
  // Esc is code 4F hex, row 9, bit 7, and it is still held here, so FF becomes 7F.
  EXPECT_EQ(esc_row, 0x7F);
  // Wait(2) accounts for two key waits and the one inside Tap, between its press and its release,
  // for the third; the press of Esc adds none.
  EXPECT_EQ(s.host.key_waits(), 3);
}

TEST(HostWithMachine, ClockTextFollowsTheScriptedWallClock) {
  Scenario s;
  s.Clock(12, 34, 56);
  std::string before, after;
  s.Run([&](Machine& m) {
    before = m.ClockText();
    m.Pause(10000);  // 1.5 s
    after = m.ClockText();
    return 0;
  });
  EXPECT_EQ(before, "12:34:56");
  EXPECT_EQ(after, "12:34:57");
}

TEST(HostWithMachine, RunReportsHowTheScriptEnded) {
  Scenario waits_for_ever;
  waits_for_ever.Wait();
  EXPECT_EQ(waits_for_ever.Run([](Machine& m) {
    for (;;) m.PollKey();
    // Not reached, but without a return statement the lambda's return type would be void rather
    // than an exit code.
    return 0;
  }),
            Scenario::kExhausted);
  ASSERT_TRUE(waits_for_ever.stop().has_value());
  EXPECT_EQ(waits_for_ever.stop()->cause, ScriptExhausted::Cause::kScriptDone);

  Scenario pauses_for_ever;
  pauses_for_ever.Wait();
  EXPECT_EQ(pauses_for_ever.Run([](Machine& m) {
    for (;;) m.Pause(20000);
    return 0;
  }),
            Scenario::kStalled);

  Scenario closes;
  closes.Wait().Close();
  EXPECT_EQ(closes.Run([](Machine& m) {
    // Closing reaches the program as TerminateRequest thrown out of PollKey; the program picks its
    // own exit code and Run passes it on.
    try {
      for (;;) m.PollKey();
    } catch (const TerminateRequest&) {
      return 9;
    }
  }),
            9);
}

TEST(HostWithMachine, CallsAndShotsSeeTheScreenAtTheirMoment) {
  Scenario s;
  std::string row_at_call;
  // The steps run during the program's first key loop, so the call and the shot find ABC on the
  // screen. The tap ends that loop; the second one uses up the tap's own wait and then finds the
  // script empty, which gives kExhausted and leaves return 0 unreached.
  s.Wait().Call([&](Machine&) { row_at_call = s.RowText(0); }).Shot("first").Tap(Pc98Key::A);
  const int code = s.Run([](Machine& m) {
    m.PutText("ABC");
    while (m.PollKey().empty()) {
    }
    m.SetTextCursor(0, 0);
    m.PutText("xyz");
    while (m.PollKey().empty()) {
    }
    return 0;
  });
  EXPECT_EQ(code, Scenario::kExhausted);
  EXPECT_EQ(row_at_call, "ABC");
  EXPECT_EQ(s.ShotNamed("first").text.substr(0, 4), "ABC ");
  EXPECT_EQ(s.RowText(0), "xyz");
}

}  // namespace
}  // namespace aromatics
