// Waiting and its interplay with the f·1 trap: pauses, key polls, the clock, random numbers,
// restart and termination.
#include <gtest/gtest.h>

#include "display/machine.h"
#include "support/fake_host.h"

namespace aromatics {
namespace {

using K = Pc98Key;

class MachineTiming : public ::testing::Test {
 protected:
  testing::FakeHost host;
  Machine m{host};
};

TEST_F(MachineTiming, PauseLastsItsTurnsAndNeverSpins) {
  m.Pause(1500);
  EXPECT_EQ(host.now, 1500 * kPauseTurnMicros);
  EXPECT_LE(host.waits.size(), 2u);
  m.Pause(0);
  m.Pause(-5);
  EXPECT_EQ(host.now, 1500 * kPauseTurnMicros);
}

TEST_F(MachineTiming, QuitQuestionTimeDoesNotCountAgainstThePause) {
  m.ArmQuitTrap(true);
  int served = 0;
  m.SetStepHook([&] {
    ++served;
    host.now += 5'000'000;  // the learner thinks for five seconds
  });
  host.At(100'000, [](Keyboard& kb) { kb.Press(K::F1); });
  m.Pause(10000);  // 1.5 s
  EXPECT_EQ(served, 1);
  EXPECT_EQ(host.now, 10000 * kPauseTurnMicros + 5'000'000);
}

TEST_F(MachineTiming, PressDuringTheTrapIsServedOnceRightAfter) {
  m.ArmQuitTrap(true);
  int served = 0;
  m.SetStepHook([&] {
    ++served;
    if (served == 1) {
      m.keyboard().Press(K::F1);
      m.keyboard().Press(K::F1);
      m.SetTextCursor(0, 0);  // a step boundary inside the trap does not re-enter it
      EXPECT_EQ(served, 1);
    }
  });
  m.keyboard().Press(K::F1);
  EXPECT_TRUE(m.Step());
  EXPECT_EQ(served, 2);
  EXPECT_FALSE(m.Step());
}

TEST_F(MachineTiming, PollKeyWaitsThroughTheHostWhenNothingIsTyped) {
  EXPECT_EQ(m.PollKey(), "");
  ASSERT_FALSE(host.waits.empty());
  EXPECT_EQ(host.waits.back(), WaitReason::kKeyWait);
  EXPECT_GT(host.now, 0);
  host.At(host.now, [](Keyboard& kb) { kb.Press(K::Digit7); });
  EXPECT_EQ(m.PollKey(), "7");
}

TEST_F(MachineTiming, KeysTypedBeforeF1AreLostAndTheTrapRunsBeforeAnyKey) {
  m.ArmQuitTrap(true);
  std::string seen_in_trap;
  m.SetStepHook([&] { seen_in_trap = m.PollKey(); });
  host.At(0, [](Keyboard& kb) {
    kb.Press(K::Right);
    kb.Press(K::Right);
    kb.Press(K::F1);
    kb.Press(K::Y);
  });
  EXPECT_EQ(m.PollKey(), "");
  EXPECT_EQ(seen_in_trap, "y");  // the quit question gets the key typed after f·1
  EXPECT_EQ(m.keyboard().QueuedChars(), 0u);
}

TEST_F(MachineTiming, ClockTextFormat) {
  host.wall = {9, 5, 3};
  EXPECT_EQ(m.ClockText(), "09:05:03");
  host.wall = {23, 59, 59};
  EXPECT_EQ(m.ClockText(), "23:59:59");
}

TEST_F(MachineTiming, EqualSeedsGiveEqualSequences) {
  std::vector<float> first, second;
  m.SeedRandom(60);
  for (int i = 0; i < 100; ++i) first.push_back(m.NextRandom());
  m.SeedRandom(60);
  for (int i = 0; i < 100; ++i) second.push_back(m.NextRandom());
  EXPECT_EQ(first, second);
  m.SeedRandom(61);
  EXPECT_NE(m.NextRandom(), first[0]);
  for (int seed = 0; seed <= 141; ++seed) {
    m.SeedRandom(seed);
    for (int i = 0; i < 50; ++i) {
      const float r = m.NextRandom();
      ASSERT_GE(r, 0.0f);
      ASSERT_LT(r, 1.0f);
    }
  }
}

TEST_F(MachineTiming, TerminateRestoresTheDefaultScreen) {
  m.ArmQuitTrap(true);
  m.SetScreen(3, 1, 1, 17);
  m.DrawLine(0, 0, 639, 399, 4, LineKind::kFilledBox);
  m.SetTextColor(3);
  m.SetTextCursor(5, 5);
  m.PutText("abc", true);
  EXPECT_THROW(m.Terminate(), TerminateRequest);
  EXPECT_EQ(m.TextColor(), 7);
  EXPECT_EQ(m.CellAt(5, 5).ch, U' ');
  EXPECT_EQ(m.CellAt(5, 5).attribute, 0xE1);
  EXPECT_EQ(m.PixelAt(0, 10, 10), 0);
  EXPECT_EQ(m.PixelAt(1, 10, 10), 0);
  EXPECT_FALSE(m.keyboard().TrapArmed());
}

TEST_F(MachineTiming, RestartUnbindsTheTrapAndReseedsWithZero) {
  m.SeedRandom(0);
  const float first = m.NextRandom();
  m.SeedRandom(99);
  m.ArmQuitTrap(true);
  m.SetTextCursor(5, 5);
  m.PutText("kept", true);
  EXPECT_THROW(m.Restart(), RestartRequest);
  EXPECT_FALSE(m.keyboard().TrapArmed());
  EXPECT_EQ(m.NextRandom(), first);
  EXPECT_EQ(m.CellAt(5, 5).ch, U'k');  // the screen is start-up's business
}

TEST_F(MachineTiming, ClosingTheWindowTerminates) {
  host.closed = true;
  EXPECT_THROW(m.PollKey(), TerminateRequest);
}

// A key poll that finds nothing and a pause wake at the same moments: their own limit, or
// earlier when blinking text changes phase or a changed screen falls due to be shown.
TEST(MachineWake, KeyWaitsAndPausesWakeForBlinkingAndForAChangedScreen) {
  const struct {
    const char* name;
    void (*setup)(Machine&, testing::FakeHost&);
    int64_t key_wake, pause_wake;  // the first wait's deadline of PollKey and of Pause(10000)
  } cases[] = {
      {"nothing to show", [](Machine&, testing::FakeHost&) {}, 60'000'000, 1'500'000},
      {"a change right after a present",
       [](Machine& m, testing::FakeHost&) {
         m.Pause(1);  // presents at 0, returns at 150 µs
         m.PutText("x");
       },
       kPresentIntervalMicros, kPresentIntervalMicros},
      {"blinking text",
       [](Machine& m, testing::FakeHost& host) {
         host.now = 1'000'000;
         m.PutText("x");
         m.SetCellAttribute(0, 0, attr::ForColour(7) | attr::kBlink);
       },
       kBlinkPeriodMicros * 3 / 4, kBlinkPeriodMicros * 3 / 4},
  };
  for (const auto& c : cases) {
    for (bool pause : {false, true}) {
      testing::FakeHost host;
      Machine m(host);
      c.setup(m, host);
      const size_t before = host.deadlines.size();
      if (pause) {
        m.Pause(10000);
      } else {
        m.PollKey();
      }
      ASSERT_GT(host.deadlines.size(), before) << c.name;
      EXPECT_EQ(host.deadlines[before], pause ? c.pause_wake : c.key_wake)
          << c.name << (pause ? ", pause" : ", key poll");
    }
  }
}

// Between two readings of the wall clock the machine sleeps until the clock's next second, or
// earlier when blinking text changes phase or a changed screen falls due to be shown.
TEST(MachineWake, ClockWaitsLastUntilTheWallClocksNextSecond) {
  const struct {
    const char* name;
    void (*setup)(Machine&, testing::FakeHost&);
    int64_t wake;
  } cases[] = {
      {"nothing to show", [](Machine&, testing::FakeHost& host) { host.now = 250'000; }, 1'000'000},
      {"at a whole second", [](Machine&, testing::FakeHost& host) { host.now = 2'000'000; },
       3'000'000},
      {"a change right after a present",
       [](Machine& m, testing::FakeHost&) {
         m.Pause(1);
         m.PutText("x");
       },
       kPresentIntervalMicros},
      {"blinking text",
       [](Machine& m, testing::FakeHost& host) {
         host.now = 1'000'000;
         m.PutText("x");
         m.SetCellAttribute(0, 0, attr::ForColour(7) | attr::kBlink);
         m.Pause(1);  // shown
       },
       kBlinkPeriodMicros * 3 / 4},
  };
  for (const auto& c : cases) {
    testing::FakeHost host;
    Machine m(host);
    c.setup(m, host);
    const size_t before = host.deadlines.size();
    m.IdleTick();
    ASSERT_EQ(host.deadlines.size(), before + 1) << c.name;
    EXPECT_EQ(host.deadlines[before], c.wake) << c.name;
    EXPECT_EQ(host.waits.back(), WaitReason::kClockWait) << c.name;
  }
}

TEST_F(MachineTiming, ChangedScreenIsPresentedWhileWaiting) {
  m.SetTextCursor(0, 0);
  m.PutText("a", true);
  m.Pause(1000);
  EXPECT_GE(host.presents, 1);
  const int before = host.presents;
  m.Pause(1000);  // nothing changed: nothing to show
  EXPECT_EQ(host.presents, before);
}

}  // namespace
}  // namespace aromatics
