// The hosts' wall clock: a reading and the moment its seconds next change come from one clock,
// so a wake at that moment reads the new second even where the system clock is read behind.
#include "host/common/wall_clock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace aromatics {
namespace {

constexpr int64_t kSecond = 1'000'000;
constexpr int64_t kStart = 1'800'000'000;  // epoch seconds of the first reading

bool Same(const WallClock& a, const WallClock& b) {
  return a.hours == b.hours && a.minutes == b.minutes && a.seconds == b.seconds;
}

TEST(WallClockSource, AWakeAtTheNextSecondReadsIt) {
  const struct {
    const char* name;
    int64_t system_at_read;  // µs after kStart's second begins, when read again
    int64_t wake;            // monotonic µs after the deadline the source gave
    int64_t second;          // the epoch second read then
  } cases[] = {
      {"system clock on time", kSecond, 0, kStart + 1},
      {"system clock read 3 ms behind", kSecond - 3'000, 0, kStart + 1},
      {"woken late, system clock behind", kSecond - 1, 40'000, kStart + 1},
      {"woken early: still the second before", kSecond - 3'000, -3'000, kStart},
      {"system clock ahead", kSecond + 2'000, -2'000, kStart + 1},
      {"clock set back an hour", kSecond - 3'600 * kSecond, 0, kStart + 1 - 3'600},
      {"clock set on a minute", kSecond + 60 * kSecond, 0, kStart + 61},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int64_t system = kStart * kSecond + 999'998;
    WallClockSource source([&] { return system; });
    const int64_t now = 5'000'000;
    EXPECT_TRUE(Same(source.Read(now), LocalTimeOfDay(kStart)));
    const int64_t deadline = source.NextSecondMicros(now);
    EXPECT_EQ(deadline, now + 2);
    system = kStart * kSecond + c.system_at_read;
    EXPECT_TRUE(Same(source.Read(deadline + c.wake), LocalTimeOfDay(c.second)));
  }
}

TEST(WallClockSource, DeadlineIsWhereTheSystemClockPassesAWholeSecond) {
  for (const int64_t into_second : {int64_t{0}, int64_t{1}, int64_t{250'000}, kSecond - 1}) {
    const int64_t system = kStart * kSecond + into_second;
    WallClockSource source([&] { return system; });
    EXPECT_EQ(source.NextSecondMicros(100), 100 + kSecond - into_second) << into_second;
  }
}

}  // namespace
}  // namespace aromatics
