// The wall clock every interactive host reads: the local time of day.
#include "host/common/wall_clock.h"

#include <ctime>

namespace aromatics {

WallClock LocalWallClock() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace aromatics
