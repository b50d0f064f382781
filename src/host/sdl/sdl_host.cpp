// The desktop host: window, picture, key events, clock and waits on SDL2.
#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "host/input/key_input.h"
#include "host/input/pc_keys.h"
#include "host/sdl/frame_scaler.h"
#include "host/sdl/full_screen_requests.h"
#include "host/sdl/window_icon.h"

namespace aromatics {
namespace {

constexpr char kWindowTitle[] = "芳香族化合物";
// Room left for the window's title bar and frame when choosing the starting scale.
constexpr int kDecorationAllowance = 48;

// SDL's last error as one line.
std::string SdlReason() {
  std::string reason = SDL_GetError();
  std::replace(reason.begin(), reason.end(), '\n', ' ');
  if (reason.empty()) reason = "unknown error";
  return reason;
}

// Drivers that never show a window.
bool IsInvisibleDriver(const char* name) {
  return SDL_strcasecmp(name, "offscreen") == 0 || SDL_strcasecmp(name, "dummy") == 0 ||
         SDL_strcasecmp(name, "evdev") == 0;
}

// Unless the user names a video driver, only drivers that show a window are tried: SDL would
// otherwise fall back to its invisible offscreen driver when no display is reachable, and the
// program would run unseen. A variable set to nothing but blanks names none. Wayland is left out
// when it cannot be reached at all, so that its client library does not print a complaint of its
// own. Returns whether a driver was named.
bool ChooseVideoDrivers() {
  const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (chosen && chosen[std::strspn(chosen, " \t")] != '\0') return true;
  const bool wayland_reachable = std::getenv("WAYLAND_DISPLAY") || std::getenv("WAYLAND_SOCKET") ||
                                 std::getenv("XDG_RUNTIME_DIR");
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* name = SDL_GetVideoDriver(i);
    if (!name || IsInvisibleDriver(name)) continue;
    if (SDL_strcasecmp(name, "wayland") == 0 && !wayland_reachable) continue;
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  }
  // Above the environment, which would otherwise win with its empty value.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.empty() ? "none" : drivers.c_str(),
                          SDL_HINT_OVERRIDE);
  return false;
}

// The largest integer scale at which the whole screen fits the display's usable area.
int StartingScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  const int scale =
      std::min(usable.w / kScreenWidth, (usable.h - kDecorationAllowance) / kScreenHeight);
  return std::max(1, scale);
}

// Input the machine must see; everything else may be handled or dropped while it waits.
bool IsInputEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return true;
    case SDL_WINDOWEVENT:
      return e.window.event == SDL_WINDOWEVENT_CLOSE ||
             e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
             e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
    default:
      return false;
  }
}

// Event kinds this host never uses; SDL drops them before they reach the queue, so moving the
// mouse over the window or typing into an input method does not wake a waiting program.
constexpr uint32_t kIgnoredEvents[] = {
    SDL_TEXTEDITING,   SDL_TEXTINPUT,       SDL_TEXTEDITING_EXT, SDL_KEYMAPCHANGED,
    SDL_MOUSEMOTION,   SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP,   SDL_MOUSEWHEEL,
    SDL_FINGERDOWN,    SDL_FINGERUP,        SDL_FINGERMOTION,    SDL_DOLLARGESTURE,
    SDL_DOLLARRECORD,  SDL_MULTIGESTURE,    SDL_CLIPBOARDUPDATE, SDL_DROPFILE,
    SDL_DROPTEXT,      SDL_DROPBEGIN,       SDL_DROPCOMPLETE,    SDL_DISPLAYEVENT,
    SDL_LOCALECHANGED, SDL_SENSORUPDATE};

}  // namespace

struct SdlHost::Impl {
  bool video_up = false;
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

  void Close() {
    if (shadow) SDL_FreeSurface(shadow);
    shadow = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    drawn_surface = nullptr;
    if (video_up) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_up = false;
  }

  // The surface to draw into and the view of the screen in it; false when the window has none.
  bool Target(SDL_Surface*& surface, SDL_Surface*& target, ScaledView& view, bool& whole) {
    surface = SDL_GetWindowSurface(window);
    if (!surface) return false;
    whole = surface != drawn_surface || surface->pixels != drawn_pixels || surface->w != drawn_w ||
            surface->h != drawn_h;
    target = surface;
    if (surface->format->BytesPerPixel != 4) {
      if (!shadow || shadow->w != surface->w || shadow->h != surface->h) {
        if (shadow) SDL_FreeSurface(shadow);
        shadow =
            SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
        if (!shadow) return false;
        whole = true;
      }
      target = shadow;
    }
    if (whole) {
      for (size_t c = 0; c < colours.size(); ++c) {
        colours[c] = SDL_MapRGB(target->format, kPalette[c].r, kPalette[c].g, kPalette[c].b);
      }
      black = SDL_MapRGB(target->format, 0, 0, 0);
    }
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    view = CentredView(static_cast<uint32_t*>(target->pixels), target->pitch / 4, target->w,
                       target->h);
    return true;
  }

  // Shows the rectangles of `shown` (all of the window when `repaint_all`, or when the window's
  // surface is new).
  void Show(std::span<const Rect> changed, bool repaint_all) {
    if (!window) return;
    SDL_Surface *surface = nullptr, *target = nullptr;
    ScaledView view;
    bool whole = false;
    if (!Target(surface, target, view, whole)) return;
    whole = whole || repaint_all;
    std::array<SDL_Rect, kScreenHeight> areas;
    int count = 0;
    if (whole) {
      FillBars(view, black);
      ScaleInto(shown, kWholeScreen, colours, view);
      areas[count++] = {0, 0, view.width, view.height};
    } else {
      for (const Rect& r : changed) {
        ScaleInto(shown, r, colours, view);
        const Rect d = ViewRect(view, r);
        if (d.width > 0 && d.height > 0 && count < static_cast<int>(areas.size())) {
          areas[count++] = {d.x, d.y, d.width, d.height};
        }
      }
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (target != surface) {
      for (int i = 0; i < count; ++i) SDL_LowerBlit(target, &areas[i], surface, &areas[i]);
    }
    drawn_surface = surface;
    drawn_pixels = surface->pixels;
    drawn_w = surface->w;
    drawn_h = surface->h;
    if (count > 0) SDL_UpdateWindowSurfaceRects(window, areas.data(), count);
  }

  void Repaint() { Show({}, true); }

  // Makes the full-screen toggle asked for, if one waits and is due.
  void ToggleFullScreenIfDue(int64_t now_micros) {
    if (!full_screen.TakeIfDue(now_micros)) return;
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    Repaint();
  }

  // Handles an event that concerns only the picture; returns false for any other event.
  bool HandleDisplayEvent(const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          Repaint();
          break;
        default:
          break;
      }
      return !IsInputEvent(e);
    }
    if (e.type == SDL_RENDER_DEVICE_RESET || e.type == SDL_RENDER_TARGETS_RESET) {
      // A window surface kept in a texture has lost it.
      Repaint();
      return true;
    }
    return false;
  }

  void HandleKey(const SDL_KeyboardEvent& k, Keyboard& keyboard) {
    input.CapsLock((k.keysym.mod & KMOD_CAPS) != 0, keyboard);
    const PcKey* key = PcKeyByUsage(k.keysym.scancode);
    if (!key) return;
    if (k.type == SDL_KEYDOWN) {
      const bool alt_enter = key->role == PcKeyRole::kMachineKey && key->key == Pc98Key::Return &&
                             (k.keysym.mod & KMOD_ALT) && !input.Held(*key);
      if (key->role == PcKeyRole::kFullScreen || alt_enter) {
        if (!k.repeat) full_screen.Ask();  // made once the events at hand are handled
        return;
      }
      input.KeyDown(*key, k.repeat != 0, keyboard);
    } else {
      input.KeyUp(*key, keyboard);
    }
  }
};

SdlHost::SdlHost() : impl_(std::make_unique<Impl>()) {}
SdlHost::~SdlHost() = default;

bool SdlHost::Open(const WindowOptions& options, std::string& error, bool* scale_refused) {
  Impl& d = *impl_;
  const bool driver_named = ChooseVideoDrivers();
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!driver_named) SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // chosen for this start only
  if (!started) {
    error = "cannot open the display (" + SdlReason() + ")";
    return false;
  }
  d.video_up = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver_named && driver && IsInvisibleDriver(driver)) {
    error = std::string("cannot open the display (only the invisible ") + driver +
            " driver is available)";
    d.Close();
    return false;
  }
  // On X11 the window surface is a shared-memory image that the X server copies from: much
  // cheaper than SDL's default of drawing it as a texture through OpenGL, which on machines
  // without a GPU driver is a software rasteriser working on every present.
  if (driver && SDL_strcmp(driver, "x11") == 0) {
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  }
  // Elsewhere a surface drawn through a texture is scaled, if at all, by nearest neighbour.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");

  const int largest = StartingScale();
  if (options.scale > largest) {
    error = "--scale " + std::to_string(options.scale) +
            " does not fit the display: the largest scale that fits is " + std::to_string(largest);
    if (scale_refused) *scale_refused = true;
    d.Close();
    return false;
  }
  const int scale = options.scale > 0 ? options.scale : largest;
  d.window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              kScreenWidth * scale, kScreenHeight * scale,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                  (options.full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (!d.window) {
    error = "cannot open a window: " + SdlReason();
    d.Close();
    return false;
  }
  SDL_SetWindowMinimumSize(d.window, kScreenWidth, kScreenHeight);
  SetWindowIcon(d.window);
  if (!SDL_GetWindowSurface(d.window)) {
    error = "cannot draw into the window: " + SdlReason();
    d.Close();
    return false;
  }

  // Keys come as key events only: no input method may turn them into text.
  SDL_StopTextInput();
  for (uint32_t type : kIgnoredEvents) SDL_EventState(type, SDL_IGNORE);

  d.Repaint();
  return true;
}

bool SdlHost::PumpInput(Keyboard& keyboard) {
  Impl& d = *impl_;
  if (!d.window) return !d.closed;
  if (d.sync_caps) {
    keyboard.SetLock(Pc98Key::Caps, (SDL_GetModState() & KMOD_CAPS) != 0);
    d.sync_caps = false;
  }
  d.input.BeginPump(keyboard);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        d.closed = true;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        d.HandleKey(e.key, keyboard);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          d.closed = true;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // Key releases made elsewhere never arrive (Alt+Tab leaves Alt down otherwise).
          d.input.FocusLost(keyboard);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          keyboard.SetLock(Pc98Key::Caps, (SDL_GetModState() & KMOD_CAPS) != 0);
        } else {
          d.HandleDisplayEvent(e);
        }
        break;
      default:
        d.HandleDisplayEvent(e);
        break;
    }
  }
  d.ToggleFullScreenIfDue(NowMicros());
  return !d.closed;
}

int64_t SdlHost::NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               impl_->start)
      .count();
}

WallClock SdlHost::WallClockNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec};
}

void SdlHost::WaitUntil(int64_t deadline_micros, WaitReason) {
  Impl& d = *impl_;
  if (!d.window) return;
  d.input.WaitBegins();
  for (;;) {
    // Repaint and drop what only concerns the picture; stop at the first real input.
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
      if (IsInputEvent(e)) return;
      SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
      d.HandleDisplayEvent(e);
    }
    const int64_t now = NowMicros();
    d.ToggleFullScreenIfDue(now);
    if (deadline_micros <= now) return;
    // A toggle that waits for its gap is made on time, also while the program waits.
    const int64_t remaining = std::min(deadline_micros, d.full_screen.DueAt()) - now;
    const int64_t ms = std::min<int64_t>((remaining + 999) / 1000, INT_MAX);
    // Sleeps in the window system until an event arrives; the event stays queued.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
  }
}

void SdlHost::Present(const Frame& frame, std::span<const Rect> changed) {
  Impl& d = *impl_;
  if (!d.window) return;
  for (const Rect& r : changed) {
    const int x0 = std::clamp(r.x, 0, kScreenWidth),
              x1 = std::clamp(r.x + r.width, 0, kScreenWidth);
    const int y0 = std::clamp(r.y, 0, kScreenHeight);
    const int y1 = std::clamp(r.y + r.height, 0, kScreenHeight);
    if (x1 <= x0) continue;
    for (int y = y0; y < y1; ++y) {
      const size_t at = static_cast<size_t>(y) * kScreenWidth + x0;
      std::memcpy(d.shown.pixels.data() + at, frame.pixels.data() + at, x1 - x0);
    }
  }
  d.Show(changed, false);
}

uint32_t SdlHost::WindowId() const {
  return impl_->window ? SDL_GetWindowID(impl_->window) : 0;
}

bool SdlHost::FullScreen() const {
  return impl_->window && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlHost::ReadScreen(std::vector<uint32_t>& rgb, int& width, int& height) {
  Impl& d = *impl_;
  SDL_Surface* surface = d.window ? SDL_GetWindowSurface(d.window) : nullptr;
  if (!surface) return false;
  if (surface != d.drawn_surface) d.Repaint();  // what the window shows once it is drawn
  width = surface->w;
  height = surface->h;
  rgb.assign(static_cast<size_t>(width) * height, 0);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  const int bpp = surface->format->BytesPerPixel;
  for (int y = 0; y < height; ++y) {
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < width; ++x) {
      uint32_t value = 0;
      std::memcpy(&value, row + x * bpp, bpp);
      uint8_t r, g, b;
      SDL_GetRGB(value, surface->format, &r, &g, &b);
      rgb[static_cast<size_t>(y) * width + x] = (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return true;
}

}  // namespace aromatics
