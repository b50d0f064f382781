// Choosing the video driver and the starting scale before the window opens.
#include "host/sdl/video_driver.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "display/frame.h"

namespace aromatics {
namespace {

// Room left for the window's title bar and frame when choosing the starting scale.
constexpr int kDecorationAllowance = 48;

}  // namespace

std::string SdlReason() {
  std::string reason = SDL_GetError();
  std::replace(reason.begin(), reason.end(), '\n', ' ');
  if (reason.empty()) reason = "unknown error";
  return reason;
}

bool IsInvisibleDriver(const char* name) {
  return SDL_strcasecmp(name, "offscreen") == 0 || SDL_strcasecmp(name, "dummy") == 0 ||
         SDL_strcasecmp(name, "evdev") == 0;
}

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

int StartingScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  const int scale =
      std::min(usable.w / kScreenWidth, (usable.h - kDecorationAllowance) / kScreenHeight);
  return std::max(1, scale);
}

int FullScreenScale() {
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(0, &bounds) != 0) return 1;
  return std::max(1, std::min(bounds.w / kScreenWidth, bounds.h / kScreenHeight));
}

}  // namespace aromatics
