// The wall clock every interactive host reads: the local time of day, and when its seconds change.
#pragma once

#include <cstdint>
#include <functional>

#include "display/host.h"

namespace aromatics {

// The system clock (the real time of day), µs since the epoch.
int64_t SystemClockMicros();
// The local time of day, to the second, of a moment in seconds since the epoch.
WallClock LocalTimeOfDay(int64_t epoch_seconds);

// A host's wall clock: its readings and the moments at which its seconds change come from one
// clock, so a wait until the next second that ends on time always reads the new second. A
// reading taken at or after the moment NextSecondMicros gave, while the system clock still says
// the second before (a system clock read a few µs behind the host's monotonic clock, or slewed
// meanwhile), gives the second that was due; any other reading, a clock set back included, is
// the system clock's.
class WallClockSource {
 public:
  explicit WallClockSource(std::function<int64_t()> system_micros = SystemClockMicros)
      : system_micros_(std::move(system_micros)) {}

  // The local time of day when the host's monotonic clock reads `now_micros`.
  WallClock Read(int64_t now_micros);
  // The host's monotonic time (µs, after `now_micros`) at which the seconds next change.
  int64_t NextSecondMicros(int64_t now_micros);

 private:
  std::function<int64_t()> system_micros_;
  int64_t due_second_ = 0;             // the epoch second NextSecondMicros last promised
  int64_t due_at_micros_ = INT64_MAX;  // and the monotonic time at which it begins
};

}  // namespace aromatics
