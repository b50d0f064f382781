// Waits and the clock: key polls, held-key rows, idle ticks, the wall clock, random numbers,
// pauses.
#include <algorithm>
#include <cstdio>

#include "display/machine.h"
#include "display/text.h"

namespace aromatics {

namespace {

// A key poll that finds nothing sleeps until input comes, blinking text changes phase or a
// changed screen falls due, and at most this long. The program's key loops do nothing between
// two polls, so a longer sleep changes nothing they show; each wake for nothing costs a host
// that sleeps cheaply (a browser tab, a laptop on battery) more than the wait itself.
constexpr int64_t kKeyWaitLimitMicros = 60'000'000;

}  // namespace

int64_t Machine::NextWake(int64_t now, int64_t limit) const {
  int64_t wake = limit;
  if (BlinkChangesPicture()) wake = std::min(wake, NextBlinkChange(now));
  // A changed screen not yet shown falls due one present interval after the last one, and
  // never now: the wait always moves time on.
  if (dirty_) wake = std::min(wake, std::max(now + 1, last_present_ + kPresentIntervalMicros));
  return wake;
}

std::string Machine::PollKey() {
  Step();
  Pump();
  Step();
  std::string ch = keyboard_.TakeChar();
  if (!ch.empty()) return ch;
  PresentIfDue(false);
  const int64_t now = host_.NowMicros();
  host_.WaitUntil(NextWake(now, now + kKeyWaitLimitMicros), WaitReason::kKeyWait);
  Pump();
  PresentIfDue(false);
  if (keyboard_.TrapRequested() && !serving_trap_) return {};  // served first, at the next step
  return keyboard_.TakeChar();
}

int Machine::KeyRowState(int row) {
  Step();
  Pump();
  return keyboard_.RowState(row);
}

void Machine::IdleTick() {
  Step();
  Pump();
  PresentIfDue(false);
  // The caller reads the wall clock next, which shows nothing new before its next second: the
  // wait lasts until then, unless a key comes or the screen is due to change.
  const int64_t now = host_.NowMicros();
  host_.WaitUntil(NextWake(now, std::max(now + 1, host_.NextWallClockSecondMicros())),
                  WaitReason::kClockWait);
  Pump();
}

std::string Machine::ClockText() {
  Step();
  const WallClock w = host_.WallClockNow();
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", std::clamp(w.hours, 0, 99),
                std::clamp(w.minutes, 0, 99), std::clamp(w.seconds, 0, 99));
  return buffer;
}

void Machine::SeedRandom(int seed) {
  Step();
  random_.seed(static_cast<uint32_t>(seed));
}

float Machine::NextRandom() {
  Step();
  // 24 random bits: exactly representable in single precision, so always below 1.
  return static_cast<float>(random_() >> 8) * (1.0f / 16777216.0f);
}

void Machine::Pause(float turns) {
  Step();
  const int n = RoundToInt(turns);
  Log(OperationRecord::Kind::kPause, {n, 0, 0, 0});
  if (n <= 0) return;
  int64_t deadline = host_.NowMicros() + static_cast<int64_t>(n) * kPauseTurnMicros;
  for (;;) {
    Pump();
    const int64_t before = host_.NowMicros();
    // The quit question's time does not count against the pause.
    if (Step()) deadline += host_.NowMicros() - before;
    const int64_t now = host_.NowMicros();
    if (now >= deadline) break;
    PresentIfDue(false);
    host_.WaitUntil(NextWake(now, deadline), WaitReason::kPause);
  }
}

}  // namespace aromatics
