// The window manager's full-screen support, the window's real geometry and showing the window
// within a time limit, with Xlib.
#include "host/sdl/x11_window_manager.h"

#include <chrono>
#include <csignal>
#include <ctime>
#include <vector>

// Last: Xlib's macros (None, Bool, Status, ...) would clash with names in other headers.
// clang-format off
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
// clang-format on

namespace aromatics {
namespace {

// The X11 display and window behind an SDL window, or false.
bool X11Window(SDL_Window* window, Display*& display, Window& xid) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  display = info.info.x11.display;
  xid = info.info.x11.window;
  return display != nullptr;
}

// A window manager's check window may be gone (it ended and left the root's property behind):
// asking about it then is an error, which must not reach the handler that ends the program.
int g_x_errors = 0;
int CountError(Display*, XErrorEvent*) {
  ++g_x_errors;
  return 0;
}

// Property `name` of `window` as a list of 32-bit values of `type`; empty when it is missing.
template <typename Value>
int ReadList(Display* display, Window window, const char* name, Atom type, Value* out,
             int capacity) {
  Atom actual_type;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom property = XInternAtom(display, name, False);
  const int status = XGetWindowProperty(display, window, property, 0, capacity, False, type,
                                        &actual_type, &format, &count, &after, &data);
  int n = 0;
  if (status == Success && data && actual_type == type && format == 32) {
    // Xlib hands 32-bit items over as longs.
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    for (; n < static_cast<int>(count) && n < capacity; ++n) out[n] = static_cast<Value>(items[n]);
  }
  if (data) XFree(data);
  return n;
}

// The signal that asked the program to end while it waited for its window to be mapped, or 0.
volatile std::sig_atomic_t g_end_signal = 0;
void NoteEndSignal(int signal) {
  g_end_signal = signal;
}

// Catches SIGTERM and SIGINT while it lives, instead of the handlers before (SDL's, which only
// turn them into a quit event that nothing reads yet), and puts those back when it goes.
class EndSignalsNoted {
 public:
  EndSignalsNoted() {
    g_end_signal = 0;
    struct sigaction noted {};
    noted.sa_handler = NoteEndSignal;
    sigemptyset(&noted.sa_mask);
    sigaction(SIGTERM, &noted, &term_before_);
    sigaction(SIGINT, &noted, &int_before_);
  }
  ~EndSignalsNoted() {
    sigaction(SIGTERM, &term_before_, nullptr);
    sigaction(SIGINT, &int_before_, nullptr);
  }
  EndSignalsNoted(const EndSignalsNoted&) = delete;
  EndSignalsNoted& operator=(const EndSignalsNoted&) = delete;

 private:
  struct sigaction term_before_ {
  }, int_before_{};
};

// Ends the program by `signal`, as its default action does.
[[noreturn]] void EndBy(int signal) {
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  std::_Exit(128 + signal);  // should the signal be blocked
}

}  // namespace

void ShowWindowWithinLimit(SDL_Window* window) {
  Display* display = nullptr;
  Window xid = 0;
  if (!X11Window(window, display, xid)) {
    SDL_ShowWindow(window);
    return;
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Clock::time_point ask_at = start;
  bool mapped = false;
  {
    const EndSignalsNoted noted;
    while (g_end_signal == 0 &&
           Clock::now() - start < std::chrono::milliseconds(kShowWaitLimitMs)) {
      if (Clock::now() >= ask_at) {
        XMapRaised(display, xid);
        XFlush(display);
        ask_at = Clock::now() + std::chrono::milliseconds(kMapRequestAgainMs);
      }
      // The window counts as mapped as SDL counts it, also inside a frame not yet shown. Events
      // that come meanwhile stay queued for SDL.
      XWindowAttributes a;
      if (XGetWindowAttributes(display, xid, &a) && a.map_state != IsUnmapped) {
        mapped = true;
        break;
      }
      const timespec pause{0, 5'000'000};
      nanosleep(&pause, nullptr);  // a signal cuts it short
    }
  }
  if (g_end_signal != 0) EndBy(g_end_signal);
  // Mapped, SDL shows it without a wait of its own; not yet, SDL would wait for it without end,
  // so the window shows when the server maps it.
  if (mapped) SDL_ShowWindow(window);
}

bool WindowManagerDoesFullScreen(SDL_Window* window) {
  Display* display = nullptr;
  Window xid = 0;
  if (!X11Window(window, display, xid)) return true;
  const Window root = DefaultRootWindow(display);
  XSync(display, False);
  g_x_errors = 0;
  const auto previous = XSetErrorHandler(CountError);
  Window check = 0, check_again = 0;
  bool honoured = false;
  if (ReadList(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &check, 1) == 1 &&
      ReadList(display, check, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &check_again, 1) == 1 &&
      check_again == check) {
    const Atom full_screen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    // Window managers list a few hundred atoms at most.
    std::vector<Atom> supported(4096);
    const int n = ReadList(display, root, "_NET_SUPPORTED", XA_ATOM, supported.data(),
                           static_cast<int>(supported.size()));
    for (int i = 0; i < n && !honoured; ++i) honoured = supported[i] == full_screen;
  }
  XSync(display, False);
  XSetErrorHandler(previous);
  return honoured && g_x_errors == 0;
}

bool ServerWindowArea(SDL_Window* window, SDL_Rect& area) {
  Display* display = nullptr;
  Window xid = 0;
  if (!X11Window(window, display, xid)) return false;
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, xid, &a)) return false;
  int x = 0, y = 0;
  Window child;
  if (!XTranslateCoordinates(display, xid, a.root, 0, 0, &x, &y, &child)) return false;
  area = {x, y, a.width, a.height};
  return true;
}

}  // namespace aromatics
