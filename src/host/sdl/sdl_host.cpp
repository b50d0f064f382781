// The desktop host: opening the window on the chosen video driver, and the clocks.
#include "host/sdl/sdl_host.h"

#include <cstdlib>

#include "host/common/wall_clock.h"
#include "host/sdl/sdl_host_internal.h"
#include "host/sdl/video_driver.h"
#include "host/sdl/window_icon.h"
#include "host/sdl/x11_window_manager.h"

namespace aromatics {
namespace {

constexpr char kWindowTitle[] = "芳香族化合物";

}  // namespace

void SdlHost::Impl::Close() {
  if (shadow) SDL_FreeSurface(shadow);
  shadow = nullptr;
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  drawn_surface = nullptr;
  if (video_up) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  video_up = false;
}

SdlHost::SdlHost() : impl_(std::make_unique<Impl>()) {}
SdlHost::~SdlHost() = default;

bool SdlHost::OpenDisplay(std::string& error) {
  Impl& d = *impl_;
  const bool driver_named = ChooseVideoDrivers();
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!driver_named) SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // chosen for this start only
  if (!started) {
    const char* display = std::getenv("DISPLAY");
    const bool unset = (!display || !*display) && !std::getenv("WAYLAND_DISPLAY");
    error = std::string("cannot open the display") + (unset ? ": DISPLAY is not set" : "") + " (" +
            SdlReason() + ")";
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
  d.largest_scale = StartingScale();
  d.largest_full_screen_scale = FullScreenScale();
  if (SDL_GetDisplayBounds(0, &d.display_bounds) != 0) d.display_bounds = {0, 0, 0, 0};
  return true;
}

int SdlHost::LargestScale(bool full_screen) const {
  return full_screen ? impl_->largest_full_screen_scale : impl_->largest_scale;
}

bool SdlHost::DisplayTooSmall() const {
  const SDL_Rect& b = impl_->display_bounds;
  return b.w > 0 && b.h > 0 && (b.w < kScreenWidth || b.h < kScreenHeight);
}

bool SdlHost::OpenWindow(const WindowOptions& options, std::string& error) {
  Impl& d = *impl_;
  if (!d.video_up) {
    error = "cannot open a window: the display is not open";
    return false;
  }
  if (DisplayTooSmall()) {
    error = "the display is " + std::to_string(d.display_bounds.w) + " × " +
            std::to_string(d.display_bounds.h) + ", smaller than the screen's " +
            std::to_string(kScreenWidth) + " × " + std::to_string(kScreenHeight);
    d.Close();
    return false;
  }
  // Full screen has no title bar: the whole display counts.
  const int largest = LargestScale(options.start_full_screen);
  if (options.scale > largest) {
    error = "--scale " + std::to_string(options.scale) + " does not fit the display" +
            (options.start_full_screen ? " in full screen" : "") +
            ": the largest scale that fits is " + std::to_string(largest);
    d.Close();
    return false;
  }
  // With --fullscreen this is the window that F11 goes back to.
  const int scale = options.scale > 0 ? options.scale : d.largest_scale;
  d.scaling = options.integer_scale ? Scaling::kWhole : Scaling::kSharp;
  d.window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              kScreenWidth * scale, kScreenHeight * scale,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (!d.window) {
    error = "cannot open a window: " + SdlReason();
    d.Close();
    return false;
  }
  SDL_SetWindowMinimumSize(d.window, kScreenWidth, kScreenHeight);
  SetWindowIcon(d.window);
  // Keys come as key events only: no input method may turn them into text.
  SDL_StopTextInput();
  IgnoreUnusedEvents();
  // Full screen is made before the window first shows, so that it never shows elsewhere.
  d.manager_full_screen = WindowManagerDoesFullScreen(d.window);
  if (options.start_full_screen) d.SetFullScreen(true);
  ShowWindowWithinLimit(d.window);
  d.KeepWindowWhole(true);  // shown: the window manager has placed it
  if (!SDL_GetWindowSurface(d.window)) {
    error = "cannot draw into the window: " + SdlReason();
    d.Close();
    return false;
  }

  d.Repaint();
  return true;
}

int64_t SdlHost::NowMicros() {
  return impl_->Micros();
}

void SdlHost::DescribeScreen(const ScreenMeaning& meaning) {
  if (meaning_listener_) meaning_listener_(meaning);
}

WallClock SdlHost::WallClockNow() {
  return impl_->wall_clock.Read(NowMicros());
}

int64_t SdlHost::NextWallClockSecondMicros() {
  return impl_->wall_clock.NextSecondMicros(NowMicros());
}

uint32_t SdlHost::WindowId() const {
  return impl_->window ? SDL_GetWindowID(impl_->window) : 0;
}

}  // namespace aromatics
