// The wall clock every interactive host reads: the local time of day.
#include "host/common/wall_clock.h"

#include <chrono>
#include <ctime>

namespace aromatics {

WallClock LocalWallClock() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec};
}

int64_t MicrosToNextWallClockSecond() {
  constexpr int64_t kMicrosPerSecond = 1'000'000;
  const int64_t since_epoch = std::chrono::duration_cast<std::chrono::microseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
  return kMicrosPerSecond - since_epoch % kMicrosPerSecond;
}

}  // namespace aromatics
