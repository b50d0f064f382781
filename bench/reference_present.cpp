// The reference for the idle CPU figures: the least an SDL program does to show this screen.
// It opens a 1280 × 800 window and presents one 640 × 400 texture at 2× once per blink period,
// sleeping in between, until it is killed.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 800, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                      SDL_TEXTUREACCESS_STREAMING, 640, 400)
                                  : nullptr;
  if (!texture) return 1;
  SDL_RenderSetLogicalSize(renderer, 640, 400);
  std::vector<uint32_t> pixels(640 * 400);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | (i * 2654435761u);
  for (;;) {
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 640 * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) return 0;
    }
    SDL_Delay(1700);  // the blink period
  }
}
