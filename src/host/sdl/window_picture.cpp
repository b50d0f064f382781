// The desktop host's presenting: the frame scaled into the window's surface, only what changed,
// and the window's pixels read back for tests.
#include <algorithm>
#include <cstring>
#include <vector>

#include "host/sdl/sdl_host_internal.h"

namespace aromatics {

// Hands Show the surface to draw into and the view laid out on it: the window's own surface, or
// `shadow` when its pixel format does not suit the scaler. On success the target is left locked if
// it needs locking, and Show must unlock it.
bool SdlHost::Impl::Target(SDL_Surface*& surface, SDL_Surface*& target, ScaledView& view,
                           bool& whole) {
  surface = SDL_GetWindowSurface(window);
  if (!surface) return false;
  // Show recorded these four values when it last drew. If one differs, the surface may hold none
  // of the earlier picture, and drawing only the changed parts would leave the rest stale.
  whole = surface != drawn_surface || surface->pixels != drawn_pixels || surface->w != drawn_w ||
          surface->h != drawn_h;
  target = surface;
  // The scaler mixes colours channel by channel, 8 bits each.
  if (surface->format->BytesPerPixel != 4 ||
      surface->format->format == SDL_PIXELFORMAT_ARGB2101010) {
    if (!shadow || shadow->w != surface->w || shadow->h != surface->h) {
      if (shadow) SDL_FreeSurface(shadow);
      shadow =
          SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
      if (!shadow) return false;
      // A new shadow is blank even when the window's surface is the same as before.
      whole = true;
    }
    target = shadow;
  }
  // Mapped colours depend on the target's format, so they are kept until the surface or the shadow
  // is replaced.
  if (whole) {
    for (size_t c = 0; c < colours.size(); ++c) {
      colours[c] = SDL_MapRGB(target->format, kPalette[c].r, kPalette[c].g, kPalette[c].b);
    }
    black = SDL_MapRGB(target->format, 0, 0, 0);
  }
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
  // The picture is laid out for the window's size as the X server has it: SDL may take the
  // window to have the size it asked for while the window has another.
  const int width = real_w > 0 ? std::min(real_w, target->w) : target->w;
  // Capped at the target so that the view never reaches past its pixels; 0 means the real size is
  // not known.
  const int height = real_h > 0 ? std::min(real_h, target->h) : target->h;
  // SDL's pitch is in bytes, the view's in 32-bit pixels.
  view = CentredView(static_cast<uint32_t*>(target->pixels), target->pitch / 4, width, height,
                     scaling);
  return true;
}

void SdlHost::Impl::Show(std::span<const Rect> changed, bool repaint_all) {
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
  // SDL does not allow blits from a locked surface, so this comes before the copy below.
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (target != surface) {
    // SDL_LowerBlit does no clipping: the areas must already lie inside both surfaces, which have
    // the same size.
    for (int i = 0; i < count; ++i) SDL_LowerBlit(target, &areas[i], surface, &areas[i]);
  }
  drawn_surface = surface;
  drawn_pixels = surface->pixels;
  drawn_w = surface->w;
  drawn_h = surface->h;
  if (count > 0) SDL_UpdateWindowSurfaceRects(window, areas.data(), count);
}

// Copies the changed parts into `shown` first, since Show scales from there and can then redraw
// everything without the caller's frame.
void SdlHost::Present(const Frame& frame, std::span<const Rect> changed) {
  Impl& d = *impl_;
  if (!d.window) return;
  for (const Rect& r : changed) {
    // Both edges are clamped, not the width: x = -8 with width 20 gives 0 to 12, so 12 bytes are
    // copied per row.
    const int x0 = std::clamp(r.x, 0, kScreenWidth),
              x1 = std::clamp(r.x + r.width, 0, kScreenWidth);
    const int y0 = std::clamp(r.y, 0, kScreenHeight);
    const int y1 = std::clamp(r.y + r.height, 0, kScreenHeight);
    // A negative difference would become a huge size in memcpy.
    if (x1 <= x0) continue;
    for (int y = y0; y < y1; ++y) {
      const size_t at = static_cast<size_t>(y) * kScreenWidth + x0;
      std::memcpy(d.shown.pixels.data() + at, frame.pixels.data() + at, x1 - x0);
    }
  }
  d.Show(changed, false);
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
      // Formats of fewer than four bytes fill only the low bytes; the others stay zero from the
      // initialisation.
      std::memcpy(&value, row + x * bpp, bpp);
      uint8_t r, g, b;
      SDL_GetRGB(value, surface->format, &r, &g, &b);
      // Packed as 0xRRGGBB whatever the surface's format: 0x12, 0x34, 0x56 gives 0x123456.
      rgb[static_cast<size_t>(y) * width + x] = (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return true;
}

}  // namespace aromatics
