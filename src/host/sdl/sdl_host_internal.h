// The desktop host's state, shared by its files: sdl_host.cpp (opening the window, the clock),
// window_picture.cpp (presenting, read-back), window_events.cpp (keys, waits, toggles) and
// window_placement.cpp (full screen with or without a window manager, the window's real size).
#pragma once

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <span>

#include "display/frame.h"
#include "host/common/wall_clock.h"
#include "host/input/key_input.h"
#include "host/scaling/frame_scaler.h"
#include "host/sdl/full_screen_requests.h"
#include "host/sdl/sdl_host.h"

namespace aromatics {

// Tells SDL to drop the event kinds this host never uses before they reach the queue.
void IgnoreUnusedEvents();

struct SdlHost::Impl {
  bool video_up = false;
  int largest_scale = 1;  // of the open display, for a window
  int largest_full_screen_scale = 1;
  SDL_Rect display_bounds{};
  SDL_Window* window = nullptr;
  // The frame last presented, kept for repainting the whole window.
  Frame shown;
  // Where the picture is drawn when the window's own surface is not 32 bits per pixel.
  SDL_Surface* shadow = nullptr;
  std::array<uint32_t, 8> colours{};
  uint32_t black = 0;
  bool closed = false;
  bool sync_caps = true;
  KeyInput input;
  FullScreenRequests full_screen;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  // The window surface the picture was last drawn into; another one (after a resize, say) is
  // drawn whole.
  SDL_Surface* drawn_surface = nullptr;
  void* drawn_pixels = nullptr;
  int drawn_w = 0, drawn_h = 0;
  Scaling scaling = Scaling::kSharp;

  // Full screen and the window's size (window_placement.cpp).
  bool manager_full_screen = true;  // the window manager makes windows full screen
  bool covering = false;            // full screen made by covering the display ourselves
  SDL_Rect windowed{};              // where the window was before covering, and its size
  // Where the window's drawable area is to go (covering, or given back its place) and the place
  // last asked for: a window manager that frames the window without a word may put it elsewhere
  // (below its title bar), and the request is then corrected, a few times at most.
  SDL_Rect place_target{}, place_request{};
  bool placing = false;
  int place_tries = 0;
  // The drawable area as the X server reports it; 0 × 0 where it cannot tell (SDL's size holds).
  int real_w = 0, real_h = 0;
  // The pointer is hidden in full screen; a move shows it until this time (kNever: not shown).
  static constexpr int64_t kNever = INT64_MAX;
  int64_t pointer_hide_at = kNever;
  // The time of day and its next second, read from one clock.
  WallClockSource wall_clock;

  ~Impl() { Close(); }

  int64_t Micros() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
  }

  void Close();

  // Presenting (window_picture.cpp).
  // The surface to draw into and the view of the screen in it; false when the window has none.
  bool Target(SDL_Surface*& surface, SDL_Surface*& target, ScaledView& view, bool& whole);
  // Shows the rectangles of `shown` (all of the window when `repaint_all`, or when the window's
  // surface is new).
  void Show(std::span<const Rect> changed, bool repaint_all);
  void Repaint() { Show({}, true); }

  // Events (window_events.cpp).
  // Makes the full-screen toggle asked for, if one waits and is due.
  void ToggleFullScreenIfDue(int64_t now_micros);
  // Handles an event that concerns only the picture; returns false for any other event.
  bool HandleDisplayEvent(const SDL_Event& e);
  void HandleKey(const SDL_KeyboardEvent& k, Keyboard& keyboard);

  // Placement (window_placement.cpp).
  // Full screen on or off: through the window manager when it does full screen, else by
  // covering the display with the borderless window and putting it back afterwards. Also before
  // the window is first shown.
  void SetFullScreen(bool on);
  // Moves and sizes the window so that its drawable area is `where`, also under a window
  // manager that frames it without saying so (see KeepWindowWhole).
  void Place(const SDL_Rect& where);
  // Reads the window's real size. After the window system moved or resized the window
  // (`configured`), also sets a window shrunk below the screen's size back to it and corrects a
  // window placed elsewhere than asked.
  void KeepWindowWhole(bool configured);
  bool IsFullScreen() const {
    return manager_full_screen ? (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0
                               : covering;
  }
  // The pointer after it moved (`moved`) or when its second is up.
  void UpdatePointer(int64_t now_micros, bool moved);
};

}  // namespace aromatics
