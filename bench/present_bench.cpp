// The ways SDL can show the screen, side by side in one window: the renderer with a streaming
// texture, and the window surface at a whole scale and as a sharp picture. Process CPU time per
// present (the renderer's own threads count); run it on a real display or under Xvfb
// (bench/present-paths.sh).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "display/frame.h"
#include "host/scaling/frame_scaler.h"

namespace aromatics {
namespace {

constexpr int kScale = 2;
constexpr Rect kOneTextRow = {0, 23 * 16, kScreenWidth, 16};
constexpr Rect kOnePixelRow = {0, 23 * 16 + 7, kScreenWidth, 1};

std::array<uint32_t, 8> Colours() {
  std::array<uint32_t, 8> c{};
  for (int i = 0; i < 8; ++i) {
    c[i] = 0xFF000000u | (uint32_t{kPalette[i].r} << 16) | (uint32_t{kPalette[i].g} << 8) |
           kPalette[i].b;
  }
  return c;
}

Frame Pattern(int phase) {
  Frame f;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      f.pixels[static_cast<size_t>(y) * kScreenWidth + x] =
          static_cast<uint8_t>(((x / 8) ^ (y / 16) ^ phase) & 7);
    }
  }
  return f;
}

// The window of a 1366 × 768 screen in full screen holds a sharp picture of 1228 × 768.
constexpr int kSharpWidth = 1228, kSharpHeight = 768;

SDL_Window* OpenWindow(int width = kScreenWidth * kScale, int height = kScreenHeight * kScale) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  return SDL_CreateWindow("present", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                          0);
}

void Pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
}

// The renderer path: convert into a locked streaming texture (the whole frame, or only the
// changed rows), then copy it scaled to the window and present.
void RendererPresent(benchmark::State& state, bool whole) {
  SDL_Window* window = OpenWindow();
  if (!window) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  state.SetLabel(info.name);
  SDL_RenderSetLogicalSize(renderer, kScreenWidth, kScreenHeight);
  SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
  SDL_Texture* texture = SDL_CreateTexture(
      renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  const Frame frames[2] = {Pattern(0), Pattern(1)};
  const auto colours = Colours();
  int i = 0;
  for (auto _ : state) {
    const Frame& f = frames[i++ & 1];
    const Rect r = whole ? kWholeScreen : kOneTextRow;
    const SDL_Rect area = {r.x, r.y, r.width, r.height};
    void* pixels = nullptr;
    int pitch = 0;
    SDL_LockTexture(texture, &area, &pixels, &pitch);
    ScaledView v;
    v.pixels = static_cast<uint32_t*>(pixels) - (r.y * (pitch / 4) + r.x);
    v.pitch_pixels = pitch / 4;
    v.width = kScreenWidth;
    v.height = kScreenHeight;
    ScaleInto(f, r, colours, v);
    SDL_UnlockTexture(texture);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    Pump();
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The window-surface path: convert and scale into the surface, show only those rectangles.
// `native`: the window system's own image of the window (on X11 a shared-memory image), rather
// than SDL's default of a texture drawn by a renderer behind the surface.
// `sharp`: a window of 1228 × 768, the picture scaled by 1.92 rather than 2.
void SurfacePresent(benchmark::State& state, bool whole, bool native, bool sharp = false,
                    Rect part = kOneTextRow) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, native ? "0" : "1");
  SDL_Window* window = sharp ? OpenWindow(kSharpWidth, kSharpHeight) : OpenWindow();
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface || surface->format->BytesPerPixel != 4) {
    state.SkipWithError(surface ? "window surface is not 32-bit" : SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    return;
  }
  state.SetLabel(SDL_GetPixelFormatName(surface->format->format));
  const Frame frames[2] = {Pattern(0), Pattern(1)};
  std::array<uint32_t, 8> colours{};
  for (int c = 0; c < 8; ++c) {
    colours[c] = SDL_MapRGB(surface->format, kPalette[c].r, kPalette[c].g, kPalette[c].b);
  }
  int i = 0;
  for (auto _ : state) {
    const Frame& f = frames[i++ & 1];
    const Rect r = whole ? kWholeScreen : part;
    const ScaledView v = CentredView(static_cast<uint32_t*>(surface->pixels), surface->pitch / 4,
                                     surface->w, surface->h, Scaling::kSharp);
    ScaleInto(f, r, colours, v);
    const Rect d = ViewRect(v, r);
    const SDL_Rect area = {d.x, d.y, d.width, d.height};
    SDL_UpdateWindowSurfaceRects(window, &area, 1);
    Pump();
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BM_RendererWholeFrame(benchmark::State& s) {
  RendererPresent(s, true);
}
void BM_RendererOneTextRow(benchmark::State& s) {
  RendererPresent(s, false);
}
void BM_SurfaceWholeFrame(benchmark::State& s) {
  SurfacePresent(s, true, true);
}
void BM_SurfaceOneTextRow(benchmark::State& s) {
  SurfacePresent(s, false, true);
}
void BM_TextureSurfaceOneTextRow(benchmark::State& s) {
  SurfacePresent(s, false, false);
}
void BM_SharpSurfaceWholeFrame(benchmark::State& s) {
  SurfacePresent(s, true, true, true);
}
void BM_SharpSurfaceOneTextRow(benchmark::State& s) {
  SurfacePresent(s, false, true, true);
}
void BM_SharpSurfaceOnePixelRow(benchmark::State& s) {
  SurfacePresent(s, false, true, true, kOnePixelRow);
}
void BM_SurfaceOnePixelRow(benchmark::State& s) {
  SurfacePresent(s, false, true, false, kOnePixelRow);
}
BENCHMARK(BM_RendererWholeFrame)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RendererOneTextRow)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceWholeFrame)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceOneTextRow)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextureSurfaceOneTextRow)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharpSurfaceWholeFrame)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharpSurfaceOneTextRow)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceOnePixelRow)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharpSurfaceOnePixelRow)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace aromatics

BENCHMARK_MAIN();
