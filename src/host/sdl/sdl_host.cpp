// The desktop host: window, renderer, key events, clock and waits on SDL2.
#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>

#include "host/input/key_input.h"
#include "host/input/pc_keys.h"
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

// Unless the user names a video driver, only drivers that show a window are tried: SDL would
// otherwise fall back to its invisible offscreen driver when no display is reachable, and the
// program would run unseen. Wayland is left out when it cannot be reached at all, so that its
// client library does not print a complaint of its own.
void ChooseVideoDrivers() {
  const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (chosen && *chosen) return;
  const bool wayland_reachable = std::getenv("WAYLAND_DISPLAY") || std::getenv("WAYLAND_SOCKET") ||
                                 std::getenv("XDG_RUNTIME_DIR");
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* name = SDL_GetVideoDriver(i);
    if (!name) continue;
    if (SDL_strcasecmp(name, "offscreen") == 0 || SDL_strcasecmp(name, "dummy") == 0 ||
        SDL_strcasecmp(name, "evdev") == 0) {
      continue;
    }
    if (SDL_strcasecmp(name, "wayland") == 0 && !wayland_reachable) continue;
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  }
  if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// The largest integer scale at which the whole screen fits the display's usable area.
int StartingScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  const int scale =
      std::min(usable.w / kScreenWidth, (usable.h - kDecorationAllowance) / kScreenHeight);
  return std::max(1, scale);
}

constexpr uint32_t Argb(Rgb c) {
  return 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | uint32_t{c.b};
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
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::vector<uint32_t> pixels = std::vector<uint32_t>(kScreenWidth * kScreenHeight, Argb({}));
  bool has_frame = false;
  bool closed = false;
  bool sync_caps = true;
  KeyInput input;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

  ~Impl() { Close(); }

  void Close() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    if (video_up) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_up = false;
  }

  bool CreateTexture() {
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                kScreenWidth, kScreenHeight);
    return texture != nullptr;
  }

  // Draws the last frame, letterboxed, into the back buffer.
  void Draw() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (has_frame && texture) SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  }

  void Redraw() {
    Draw();
    SDL_RenderPresent(renderer);
  }

  void Upload() {
    if (texture) SDL_UpdateTexture(texture, nullptr, pixels.data(), kScreenWidth * 4);
  }

  void ToggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    Redraw();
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
          Redraw();
          break;
        default:
          break;
      }
      return !IsInputEvent(e);
    }
    if (e.type == SDL_RENDER_DEVICE_RESET) {  // textures are lost with the device
      if (texture) SDL_DestroyTexture(texture);
      texture = nullptr;
      CreateTexture();
      Upload();
      Redraw();
      return true;
    }
    if (e.type == SDL_RENDER_TARGETS_RESET) {
      Redraw();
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
        if (!k.repeat) ToggleFullScreen();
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
  ChooseVideoDrivers();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = "cannot open the display (" + SdlReason() + ")";
    return false;
  }
  d.video_up = true;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest neighbour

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

  d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_ACCELERATED);
  if (!d.renderer) d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
  if (!d.renderer) {
    error = "cannot draw into the window: " + SdlReason();
    d.Close();
    return false;
  }
  // Square pixels at a whole-number scale, centred with black bars.
  SDL_RenderSetLogicalSize(d.renderer, kScreenWidth, kScreenHeight);
  SDL_RenderSetIntegerScale(d.renderer, SDL_TRUE);
  if (!d.CreateTexture()) {
    error = "cannot create the screen texture: " + SdlReason();
    d.Close();
    return false;
  }

  // Keys come as key events only: no input method may turn them into text.
  SDL_StopTextInput();
  for (uint32_t type : kIgnoredEvents) SDL_EventState(type, SDL_IGNORE);

  d.Redraw();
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
    const int64_t remaining = deadline_micros - NowMicros();
    if (remaining <= 0) return;
    const int64_t ms = std::min<int64_t>((remaining + 999) / 1000, INT_MAX);
    // Sleeps in the window system until an event arrives; the event stays queued.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
  }
}

void SdlHost::Present(const Frame& frame, std::span<const Rect>) {
  static constexpr auto kArgb = [] {
    std::array<uint32_t, 8> argb{};
    for (size_t i = 0; i < argb.size(); ++i) argb[i] = Argb(kPalette[i]);
    return argb;
  }();
  Impl& d = *impl_;
  if (!d.window) return;
  for (size_t i = 0; i < frame.pixels.size(); ++i) d.pixels[i] = kArgb[frame.pixels[i] & 7];
  d.has_frame = true;
  d.Upload();
  d.Redraw();
}

uint32_t SdlHost::WindowId() const {
  return impl_->window ? SDL_GetWindowID(impl_->window) : 0;
}

bool SdlHost::FullScreen() const {
  return impl_->window && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlHost::ReadScreen(std::vector<uint32_t>& rgb, int& width, int& height) {
  Impl& d = *impl_;
  if (!d.renderer || SDL_GetRendererOutputSize(d.renderer, &width, &height) != 0) return false;
  rgb.assign(static_cast<size_t>(width) * height, 0);
  // Read what a repaint draws, before presenting it: back buffers are undefined after a flip.
  d.Draw();
  SDL_RenderFlush(d.renderer);
  // The logical size limits reading to the letterboxed viewport; read the whole output.
  int logical_w = 0, logical_h = 0;
  SDL_RenderGetLogicalSize(d.renderer, &logical_w, &logical_h);
  SDL_RenderSetLogicalSize(d.renderer, 0, 0);
  const int ok =
      SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGB888, rgb.data(), width * 4);
  SDL_RenderSetLogicalSize(d.renderer, logical_w, logical_h);
  SDL_RenderSetIntegerScale(d.renderer, SDL_TRUE);
  d.Redraw();
  return ok == 0;
}

}  // namespace aromatics
