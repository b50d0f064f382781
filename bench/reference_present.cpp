// The reference for the desktop's CPU figures: the least an SDL program does to make the same
// updates of its window. `reference_present LOG` opens a window of the size the log names and
// replays its updates (bench/present_log_preload.cpp wrote them from the program's own run) at
// the same times since its start: it sleeps in SDL until the next one is due, writes each of its
// rectangles into the window's surface from a picture of the window's size, and updates the
// window with them, as the program's desktop host does. After the last one it waits for events
// until the window is closed or it is killed, as the program waits for a key.
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int64_t NowMicros() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t{t.tv_sec} * 1'000'000 + t.tv_nsec / 1000;
}

const int64_t g_start = NowMicros();  // as the program is loaded, as the log's times are

struct Update {
  int64_t at_micros = 0;
  std::vector<SDL_Rect> rects;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::ifstream in(argv[1]);
  std::string word;
  int width = 0, height = 0;
  if (!(in >> word >> width >> height) || word != "window") return 2;
  std::vector<Update> updates;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    Update u;
    SDL_Rect r;
    if (!(words >> u.at_micros)) continue;
    while (words >> r.x >> r.y >> r.w >> r.h) u.rects.push_back(r);
    updates.push_back(std::move(u));
  }

  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  // The window surface as the X server's shared-memory image, as the program's host has it (not
  // SDL's default, a texture drawn through OpenGL).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window = SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, 0);
  if (!window) return 1;
  std::vector<uint32_t> picture(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = 0xFF000000u | (i * 2654435761u);

  for (const Update& u : updates) {
    for (;;) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) return 0;
      }
      const int64_t wait = u.at_micros - (NowMicros() - g_start);
      if (wait <= 0) break;
      SDL_WaitEventTimeout(nullptr, static_cast<int>((wait + 999) / 1000));
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->format->BytesPerPixel != 4) return 1;
    for (const SDL_Rect& r : u.rects) {
      const int x0 = std::clamp(r.x, 0, std::min(surface->w, width));
      const int x1 = std::clamp(r.x + r.w, x0, std::min(surface->w, width));
      for (int y = std::max(r.y, 0); y < std::min({r.y + r.h, surface->h, height}); ++y) {
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x0 * 4,
                    picture.data() + static_cast<size_t>(y) * width + x0,
                    static_cast<size_t>(x1 - x0) * 4);
      }
    }
    SDL_UpdateWindowSurfaceRects(window, u.rects.data(), static_cast<int>(u.rects.size()));
  }
  for (SDL_Event e; SDL_WaitEvent(&e);) {
    if (e.type == SDL_QUIT) break;
  }
  return 0;
}
