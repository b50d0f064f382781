// The desktop host's full screen, with a window manager that makes windows full screen and
// without one (a kiosk, or a window manager that ignores the request), and a window that keeps
// the whole picture whatever the window system does to its size.
#include <algorithm>

#include "host/sdl/sdl_host_internal.h"
#include "host/sdl/x11_window_manager.h"

namespace aromatics {
namespace {

// A window that the window manager puts elsewhere than asked is asked again this often at most.
constexpr int kPlaceTries = 3;
// How long the pointer shows in full screen after it moved.
constexpr int64_t kPointerShownMicros = 1'000'000;

SDL_Rect DisplayBounds(SDL_Window* window) {
  SDL_Rect bounds{0, 0, 0, 0};
  const int index = std::max(0, SDL_GetWindowDisplayIndex(window));
  if (SDL_GetDisplayBounds(index, &bounds) != 0) SDL_GetWindowSize(window, &bounds.w, &bounds.h);
  return bounds;
}

}  // namespace

void SdlHost::Impl::SetFullScreen(bool on) {
  if (on == IsFullScreen()) return;
  if (manager_full_screen) {
    SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  } else if (on) {
    // Nothing makes the window full screen for us: it covers the display itself.
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.w, &windowed.h);
    covering = true;
    SDL_SetWindowBordered(window, SDL_FALSE);
    Place(DisplayBounds(window));
  } else {
    covering = false;
    SDL_SetWindowBordered(window, SDL_TRUE);
    Place(windowed);
  }
  // Moves show the pointer for a moment in full screen; in a window it is always there.
  SDL_EventState(SDL_MOUSEMOTION, on ? SDL_ENABLE : SDL_IGNORE);
  SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
  pointer_hide_at = kNever;
  KeepWindowWhole(false);
}

void SdlHost::Impl::Place(const SDL_Rect& where) {
  place_target = place_request = where;
  placing = true;
  place_tries = 0;
  SDL_SetWindowPosition(window, where.x, where.y);
  SDL_SetWindowSize(window, where.w, where.h);
}

void SdlHost::Impl::KeepWindowWhole(bool configured) {
  SDL_Rect area;
  if (!ServerWindowArea(window, area)) {
    real_w = real_h = 0;
    return;
  }
  real_w = area.w;
  real_h = area.h;
  if (!configured) return;  // the window system may not have done what was asked yet
  if (placing) {
    // A window manager that frames the window without announcing the frame puts the frame
    // where the window was asked to go, or the window below its title bar: ask again by the
    // difference.
    const int dx = area.x - place_target.x, dy = area.y - place_target.y;
    const bool there = dx == 0 && dy == 0 && area.w == place_target.w && area.h == place_target.h;
    if (there || place_tries >= kPlaceTries) {
      placing = false;
    } else {
      ++place_tries;
      place_request.x -= dx;
      place_request.y -= dy;
      SDL_SetWindowPosition(window, place_request.x, place_request.y);
      SDL_SetWindowSize(window, place_target.w, place_target.h);
    }
  }
  if (!IsFullScreen() && !placing && (area.w < kScreenWidth || area.h < kScreenHeight)) {
    // No window manager holds the window at its minimum size: a smaller one would cut the
    // picture.
    SDL_SetWindowSize(window, std::max(area.w, kScreenWidth), std::max(area.h, kScreenHeight));
  }
}

void SdlHost::Impl::UpdatePointer(int64_t now_micros, bool moved) {
  if (!IsFullScreen()) return;
  if (moved) {
    SDL_ShowCursor(SDL_ENABLE);
    pointer_hide_at = now_micros + kPointerShownMicros;
  } else if (now_micros >= pointer_hide_at) {
    SDL_ShowCursor(SDL_DISABLE);
    pointer_hide_at = kNever;
  }
}

}  // namespace aromatics
