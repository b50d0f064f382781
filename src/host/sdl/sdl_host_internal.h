// The desktop host's state, shared by its files: sdl_host.cpp (opening the window, the clock),
// window_picture.cpp (presenting, read-back) and window_events.cpp (keys, waits, full screen).
#pragma once

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <span>

#include "display/frame.h"
#include "host/input/key_input.h"
#include "host/sdl/frame_scaler.h"
#include "host/sdl/full_screen_requests.h"
#include "host/sdl/sdl_host.h"

namespace aromatics {

// Tells SDL to drop the event kinds this host never uses before they reach the queue.
void IgnoreUnusedEvents();

struct SdlHost::Impl {
  bool video_up = false;
  int largest_scale = 1;  // of the open display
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

  ~Impl() { Close(); }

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
};

}  // namespace aromatics
