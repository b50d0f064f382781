// The wall clock every interactive host reads: the local time of day, and when its seconds change.
#include "host/common/wall_clock.h"

#include <chrono>
#include <ctime>

namespace aromatics {
namespace {

constexpr int64_t kMicrosPerSecond = 1'000'000;

int64_t FloorSeconds(int64_t micros) {
  return micros / kMicrosPerSecond - (micros % kMicrosPerSecond < 0 ? 1 : 0);
}

}  // namespace

int64_t SystemClockMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

WallClock LocalTimeOfDay(int64_t epoch_seconds) {
  const auto now = static_cast<std::time_t>(epoch_seconds);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec};
}

WallClock WallClockSource::Read(int64_t now_micros) {
  int64_t second = FloorSeconds(system_micros_());
  // The second promised has begun by the host's clock: the system clock, read a little behind,
  // says so too.
  if (now_micros >= due_at_micros_ && second == due_second_ - 1) second = due_second_;
  return LocalTimeOfDay(second);
}

int64_t WallClockSource::NextSecondMicros(int64_t now_micros) {
  const int64_t system = system_micros_();
  due_second_ = FloorSeconds(system) + 1;
  due_at_micros_ = now_micros + (due_second_ * kMicrosPerSecond - system);
  return due_at_micros_;
}

}  // namespace aromatics
