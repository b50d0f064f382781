// Preloaded into the desktop program by tests (LD_PRELOAD): notes each window it opens and the
// icon it sets in the file named by AROMATICS_WINDOW_LOG, and once the window is open types
// F1 and then Y, as a user leaving at once would.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

void Log(const char* format, int a, int b, const char* c) {
  const char* path = std::getenv("AROMATICS_WINDOW_LOG");
  if (!path || !*path) return;
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, format, a, b, c);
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

struct Timed {
  uint32_t at_ms;
  SDL_Event event;
};
Timed keys[] = {{300, Key(SDL_SCANCODE_F1, true)},
                {350, Key(SDL_SCANCODE_F1, false)},
                {600, Key(SDL_SCANCODE_Y, true)},
                {650, Key(SDL_SCANCODE_Y, false)}};

uint32_t Fire(uint32_t, void* param) {
  SDL_PushEvent(&static_cast<Timed*>(param)->event);
  return 0;
}

}  // namespace

extern "C" SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h,
                                        Uint32 flags) {
  using Create = SDL_Window* (*)(const char*, int, int, int, int, Uint32);
  static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "SDL_CreateWindow"));
  SDL_Window* window = real(title, x, y, w, h, flags);
  if (!window) return window;
  Log("window %dx%d %s\n", w, h, (flags & SDL_WINDOW_FULLSCREEN) ? "full-screen" : "windowed");
  for (Timed& k : keys) SDL_AddTimer(k.at_ms, &Fire, &k);
  return window;
}

extern "C" void SDL_SetWindowIcon(SDL_Window* window, SDL_Surface* icon) {
  using SetIcon = void (*)(SDL_Window*, SDL_Surface*);
  static const auto real = reinterpret_cast<SetIcon>(dlsym(RTLD_NEXT, "SDL_SetWindowIcon"));
  if (icon) Log("icon %dx%d%s\n", icon->w, icon->h, "");
  real(window, icon);
}
