// What an X server and its window manager say about the desktop window: whether the window
// manager makes windows full screen, and where the window really is and how large.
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

}  // namespace aromatics
