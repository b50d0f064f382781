// Choosing the video driver and the starting scale before the window opens.
#pragma once

#include <string>

namespace aromatics {

// SDL's last error as one line.
std::string SdlReason();
// Drivers that never show a window.
bool IsInvisibleDriver(const char* name);
// Unless the user names a video driver, only drivers that show a window are tried: SDL would
// otherwise fall back to its invisible offscreen driver when no display is reachable, and the
// program would run unseen. A variable set to nothing but blanks names none. Wayland is left out
// when it cannot be reached at all, so that its client library does not print a complaint of its
// own. Returns whether a driver was named.
bool ChooseVideoDrivers();
// The largest integer scale at which the whole screen fits the display's usable area, with room
// for a title bar.
int StartingScale();
// The largest integer scale at which the whole screen fits the whole display (full screen), at
// least 1.
int FullScreenScale();

}  // namespace aromatics
