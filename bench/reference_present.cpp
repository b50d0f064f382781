// The references for the idle CPU figures: the least an SDL program does to show this screen.
// It opens a 1280 × 800 window and shows one 640 × 400 picture at 2× once per blink period,
// sleeping in between, until it is killed. `reference_present renderer` (the default) presents
// through an SDL renderer (OpenGL where there is one), as SDL programs usually do;
// `reference_present surface` writes the picture doubled into the window's surface and updates
// the window from it, as the program's own desktop host does.
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 400, kScale = 2;  // the loop below doubles
constexpr uint32_t kBlinkPeriodMs = 1700;

bool KeepRunning() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) return false;
  }
  SDL_Delay(kBlinkPeriodMs);
  return true;
}

int ThroughRenderer(SDL_Window* window, const std::vector<uint32_t>& pixels) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                      SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
                                  : nullptr;
  if (!texture) return 1;
  SDL_RenderSetLogicalSize(renderer, kWidth, kHeight);
  do {
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kWidth * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  } while (KeepRunning());
  return 0;
}

int ThroughWindowSurface(SDL_Window* window, const std::vector<uint32_t>& pixels) {
  do {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->format->BytesPerPixel != 4) return 1;
    SDL_LockSurface(surface);
    auto row = [&](int y) {
      return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                         static_cast<size_t>(y) * surface->pitch);
    };
    for (int y = 0; y < kHeight && (y + 1) * kScale <= surface->h; ++y) {
      uint32_t* out = row(y * kScale);
      const uint32_t* from = pixels.data() + static_cast<size_t>(y) * kWidth;
      for (int x = 0; x < kWidth && (x + 1) * kScale <= surface->w; ++x) {
        out[2 * x] = out[2 * x + 1] = from[x];
      }
      std::memcpy(row(y * kScale + 1), out,
                  static_cast<size_t>(std::min(surface->w, kWidth * kScale)) * 4);
    }
    SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window);
  } while (KeepRunning());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool surface = argc > 1 && std::strcmp(argv[1], "surface") == 0;
  if (argc > 1 && !surface && std::strcmp(argv[1], "renderer") != 0) return 2;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kWidth * kScale, kHeight * kScale, 0);
  if (!window) return 1;
  std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | (i * 2654435761u);
  return surface ? ThroughWindowSurface(window, pixels) : ThroughRenderer(window, pixels);
}
