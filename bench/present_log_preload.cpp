// Preloaded into the desktop program by bench/idle-cpu.sh (LD_PRELOAD): writes each update of the
// window's surface, with its time since the program started, to the file AROMATICS_PRESENT_LOG
// names, for bench/reference_present.cpp to replay: a line "window W H" for the window, then a
// line "MICROS X Y W H [X Y W H ...]" for each update.
#include <SDL.h>
#include <dlfcn.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

int64_t NowMicros() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t{t.tv_sec} * 1'000'000 + t.tv_nsec / 1000;
}

const int64_t g_start = NowMicros();  // as the program is loaded

FILE* Log() {
  static FILE* log = [] {
    const char* path = std::getenv("AROMATICS_PRESENT_LOG");
    FILE* f = path && *path ? std::fopen(path, "w") : nullptr;
    // Written out when the program exits, so that noting a present costs no system call.
    if (f) std::setvbuf(f, nullptr, _IOFBF, size_t{16} << 20);
    return f;
  }();
  return log;
}

}  // namespace

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  using Update = int (*)(SDL_Window*, const SDL_Rect*, int);
  static const auto real =
      reinterpret_cast<Update>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects"));
  if (FILE* log = Log()) {
    static bool sized = false;
    if (!sized) {
      int w = 0, h = 0;
      SDL_GetWindowSize(window, &w, &h);
      std::fprintf(log, "window %d %d\n", w, h);
      sized = true;
    }
    std::fprintf(log, "%lld", static_cast<long long>(NowMicros() - g_start));
    for (int i = 0; i < count; ++i) {
      std::fprintf(log, " %d %d %d %d", rects[i].x, rects[i].y, rects[i].w, rects[i].h);
    }
    std::fputc('\n', log);
  }
  return real(window, rects, count);
}

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  const SDL_Rect all = {0, 0, w, h};
  return SDL_UpdateWindowSurfaceRects(window, &all, 1);
}
