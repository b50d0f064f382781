// Helpers for the desktop host's tests: SDL's offscreen driver, an Xvfb server of their own,
// injected events, the picture a window should show and a host that notices the quit question.
#pragma once

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "display/machine.h"
#include "host/scaling/frame_scaler.h"
#include "host/sdl/sdl_host.h"

extern char** environ;

namespace aromatics {

// Runs a shell command line and collects what it prints; returns its wait status.
inline int RunCommand(const std::string& command, std::string& output) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  return pclose(pipe);
}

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

// An Xvfb server on a display number it picks itself (several test runs share the machine),
// stopped when the object goes. display() is empty when it could not be started. `screen` is
// WIDTHxHEIGHTxDEPTH.
class XvfbServer {
 public:
  explicit XvfbServer(const std::string& screen = "1280x1024x24") {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                          screen.c_str(), "-nolisten",  "tcp",      nullptr};
    const bool started = posix_spawnp(&pid_, "Xvfb", &actions, nullptr,
                                      const_cast<char* const*>(argv), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (!started) pid_ = -1;
    // Xvfb writes its display number and a line feed once it takes clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c;
    while (started && poll(&p, 1, 10'000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') {
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~XvfbServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// A frame in which every pixel's colour depends on its position, so that a shifted, scaled or
// mis-coloured picture shows.
inline Frame PatternFrame() {
  Frame f;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      f.pixels[static_cast<size_t>(y) * kScreenWidth + x] =
          static_cast<uint8_t>((x / 3 + y / 7 + x * y) % 8);
    }
  }
  return f;
}

// The palette colour `colour` as 0xRRGGBB.
inline uint32_t PaletteRgb(int colour) {
  const Rgb c = kPalette[colour & 7];
  return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

// Where a picture sits in an area of the screen and how large it is.
struct Placement {
  int x = 0, y = 0, width = 0, height = 0;
};

inline std::string Describe(const Placement& p) {
  return std::to_string(p.width) + "x" + std::to_string(p.height) + "+" + std::to_string(p.x) +
         "+" + std::to_string(p.y);
}

// How `rgb` (0xRRGGBB, width × height) differs from `frame` shown as the host shows it in an area
// of that size: the picture CentredView chooses, black around it, each pixel of a whole scale
// exact, and a sharp picture exact at the centre of each frame pixel. Returns the number of wrong
// pixels and sets where the picture is.
inline int WrongPixels(const std::vector<uint32_t>& rgb, int width, int height, const Frame& frame,
                       Scaling scaling, Placement& picture) {
  const ScaledView v = CentredView(nullptr, width, width, height, scaling);
  const bool sharp = IsSharp(v);
  picture = {v.origin_x, v.origin_y, sharp ? v.picture_width : kScreenWidth * v.scale,
             sharp ? v.picture_height : kScreenHeight * v.scale};
  int wrong = 0;
  const auto at = [&](int x, int y) { return rgb[static_cast<size_t>(y) * width + x] & 0xFFFFFF; };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int px = x - picture.x, py = y - picture.y;
      const bool inside = px >= 0 && py >= 0 && px < picture.width && py < picture.height;
      if (!inside) {
        wrong += at(x, y) != 0;
      } else if (!sharp) {
        wrong += at(x, y) != PaletteRgb(frame.At(px / v.scale, py / v.scale));
      }
    }
  }
  if (sharp) {
    for (int fy = 0; fy < kScreenHeight; ++fy) {
      const int y = picture.y + (2 * fy + 1) * picture.height / (2 * kScreenHeight);
      for (int fx = 0; fx < kScreenWidth; ++fx) {
        const int x = picture.x + (2 * fx + 1) * picture.width / (2 * kScreenWidth);
        wrong += at(x, y) != PaletteRgb(frame.At(fx, fy));
      }
    }
  }
  return wrong;
}

// Notes when a frame the program presented first showed the quit question's magenta bar
// (row 23, columns 23..54: magenta cells with dark characters), and runs `on_question` then.
class QuestionWatchingHost : public SdlHost {
 public:
  void Present(const Frame& frame, std::span<const Rect> changed) override {
    int magenta = 0;
    for (int y = 23 * kCellHeight; y < 24 * kCellHeight; ++y) {
      for (int x = 23 * kCellWidth; x < 55 * kCellWidth; ++x) magenta += frame.At(x, y) == 3;
    }
    SdlHost::Present(frame, changed);
    if (magenta > 32 * kCellWidth * kCellHeight / 2 && !question_shown) {
      question_shown = true;
      question_at = std::chrono::steady_clock::now();
      if (on_question) on_question();
    }
  }
  bool question_shown = false;
  std::chrono::steady_clock::time_point question_at;
  std::function<void()> on_question;
};

}  // namespace aromatics
