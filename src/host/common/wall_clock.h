// The wall clock every interactive host reads: the local time of day.
#pragma once

#include "display/host.h"

namespace aromatics {

// The time of day in the local time zone, to the second.
WallClock LocalWallClock();

}  // namespace aromatics
