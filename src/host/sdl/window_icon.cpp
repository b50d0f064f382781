// Sets the window icon from the table generated at build time (window_icon_pixels.cpp).
#include "host/sdl/window_icon.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace aromatics {

extern const int kWindowIconSize;
extern const uint32_t kWindowIconPixels[];

void SetWindowIcon(SDL_Window* window) {
  std::vector<uint32_t> argb(static_cast<size_t>(kWindowIconSize) * kWindowIconSize);
  for (size_t i = 0; i < argb.size(); ++i) argb[i] = 0xFF000000u | kWindowIconPixels[i];
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), kWindowIconSize, kWindowIconSize, 32,
                                         kWindowIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;  // the window simply keeps the window system's default icon
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace aromatics
