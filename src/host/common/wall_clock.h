// The wall clock every interactive host reads: the local time of day.
#pragma once

#include <cstdint>

#include "display/host.h"

namespace aromatics {

// The time of day in the local time zone, to the second.
WallClock LocalWallClock();
// How long (µs, at least 1) until the local time's seconds next change: where the system clock
// passes a whole second.
int64_t MicrosToNextWallClockSecond();

}  // namespace aromatics
