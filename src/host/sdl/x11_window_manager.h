// What an X server and its window manager say about the desktop window: whether the window
// manager makes windows full screen, where the window really is and how large, and showing it
// without waiting for ever on a window manager that does not answer.
#pragma once

#include <SDL.h>

namespace aromatics {

// Whether a window manager that honours full-screen requests manages the window's display: one
// that names its check window on the root (_NET_SUPPORTING_WM_CHECK, pointing back at itself)
// and lists _NET_WM_STATE_FULLSCREEN among what it supports (_NET_SUPPORTED). Off X11 the window
// system is taken to do it.
bool WindowManagerDoesFullScreen(SDL_Window* window);

// The window's drawable area as the X server has it now: position on the screen and size. False
// off X11 or when the server cannot tell.
bool ServerWindowArea(SDL_Window* window, SDL_Rect& area);

// How long showing the window waits for the X server to map it, and how often meanwhile the map
// is asked for again.
constexpr int kShowWaitLimitMs = 5'000;
constexpr int kMapRequestAgainMs = 1'000;

// Shows the window (SDL_ShowWindow). On X11 the window is mapped here first, and the wait for
// the window manager to map it is bounded: a window manager started at the same moment as the
// program may lose the request, so it is made again every kMapRequestAgainMs, and after
// kShowWaitLimitMs the program goes on with the window not yet shown (SDL shows it once the
// server maps it). While it waits, SIGTERM and SIGINT end the program at once, as they would
// any program, where otherwise nothing would read them before the window showed.
void ShowWindowWithinLimit(SDL_Window* window);

}  // namespace aromatics
