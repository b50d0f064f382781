// Helpers for the desktop host's tests: SDL's offscreen driver and injected events.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <vector>

namespace aromatics {

// Every test window goes to SDL's invisible offscreen driver, drawn by the software renderer:
// the offscreen driver's GL surface keeps its first size when the window is resized.
inline void UseOffscreenVideo() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

inline SDL_Event KeyEvent(SDL_Scancode scancode, bool down, uint16_t mod = KMOD_NONE,
                          bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.timestamp = SDL_GetTicks();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  e.key.keysym.mod = mod;
  return e;
}

inline SDL_Event WindowEvent(uint8_t what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.timestamp = SDL_GetTicks();
  e.window.event = what;
  return e;
}

inline SDL_Event QuitEvent() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return e;
}

inline void Push(SDL_Event e) {
  SDL_PushEvent(&e);
}

// Events pushed from SDL's timer thread at given times after Start(), as a user's keys would
// arrive while the program runs. Timers still pending are removed when the script goes.
class EventScript {
 public:
  explicit EventScript(std::vector<std::pair<uint32_t, SDL_Event>> events) {
    for (auto& [at_ms, event] : events) entries_.push_back({at_ms, event, 0});
  }
  ~EventScript() {
    for (Entry& e : entries_) {
      if (e.timer) SDL_RemoveTimer(e.timer);
    }
  }
  EventScript(const EventScript&) = delete;
  EventScript& operator=(const EventScript&) = delete;

  void Start() {
    for (Entry& e : entries_) e.timer = SDL_AddTimer(e.at_ms, &Fire, &e.event);
  }

 private:
  struct Entry {
    uint32_t at_ms;
    SDL_Event event;
    SDL_TimerID timer;
  };
  static uint32_t Fire(uint32_t, void* param) {
    SDL_PushEvent(static_cast<SDL_Event*>(param));
    return 0;  // once
  }
  std::vector<Entry> entries_;
};

}  // namespace aromatics
