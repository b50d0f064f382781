// Preloaded into the desktop program by tests (LD_PRELOAD): notes each window it opens, the icon
// it sets and whether the window is full screen when first shown in the file named by
// AROMATICS_WINDOW_LOG, and once the window is open types
// F1 and then Y, as a user leaving at once would, until the program ends.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((format(printf, 1, 2))) void Log(const char* format, ...) {
  const char* path = std::getenv("AROMATICS_WINDOW_LOG");
  if (!path || !*path) return;
  if (FILE* f = std::fopen(path, "a")) {
    va_list args;
    va_start(args, format);
    std::vfprintf(f, format, args);
    va_end(args);
    std::fclose(f);
  }
}

SDL_Event Key(SDL_Scancode scancode, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  return e;
}

// F1 down, F1 up, Y down, Y up, one every kStepMs from kFirstMs after the window opens, over and
// over until the program ends: a press that comes before the quit trap is armed (on a slow or
// loaded machine) is simply followed by the next round.
constexpr uint32_t kFirstMs = 300, kStepMs = 150;

uint32_t TypeNext(uint32_t, void*) {
  static unsigned next = 0;  // only SDL's timer thread runs this
  const unsigned step = next++ % 4;
  SDL_Event e = Key(step < 2 ? SDL_SCANCODE_F1 : SDL_SCANCODE_Y, step % 2 == 0);
  SDL_PushEvent(&e);
  return kStepMs;
}

}  // namespace

extern "C" SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h,
                                        Uint32 flags) {
  using Create = SDL_Window* (*)(const char*, int, int, int, int, Uint32);
  static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "SDL_CreateWindow"));
  SDL_Window* window = real(title, x, y, w, h, flags);
  if (!window) return window;
  Log("window %dx%d%s\n", w, h, (flags & SDL_WINDOW_FULLSCREEN) ? " full-screen" : "");
  SDL_AddTimer(kFirstMs, &TypeNext, nullptr);
  return window;
}

extern "C" void SDL_SetWindowIcon(SDL_Window* window, SDL_Surface* icon) {
  using SetIcon = void (*)(SDL_Window*, SDL_Surface*);
  static const auto real = reinterpret_cast<SetIcon>(dlsym(RTLD_NEXT, "SDL_SetWindowIcon"));
  if (icon) Log("icon %dx%d\n", icon->w, icon->h);
  real(window, icon);
}

extern "C" void SDL_ShowWindow(SDL_Window* window) {
  using Show = void (*)(SDL_Window*);
  static const auto real = reinterpret_cast<Show>(dlsym(RTLD_NEXT, "SDL_ShowWindow"));
  const Uint32 flags = SDL_GetWindowFlags(window);
  if (flags & SDL_WINDOW_HIDDEN) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    Log("shown %dx%d %s\n", w, h, (flags & SDL_WINDOW_FULLSCREEN) ? "full-screen" : "windowed");
  }
  real(window);
}
