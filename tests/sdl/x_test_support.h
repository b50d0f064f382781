// Helpers for the desktop host's tests on a real X server: a window manager of the test's own,
// and the pixels the server holds for a window or the whole screen. Include it last: Xlib's
// macros (None, Bool, Status, ...) would clash with names in other headers.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "sdl_test_support.h"

// clang-format off
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on

extern char** environ;

namespace aromatics {

// A test's use of an X server: SDL's hosts open it (DISPLAY and the x11 driver), and the test has
// a connection of its own, as another client (a window manager, a user) would. At the end the
// connection closes and DISPLAY and the offscreen driver come back.
class XServerInUse {
 public:
  explicit XServerInUse(const std::string& display) {
    if (const char* old = std::getenv("DISPLAY")) saved_display_ = old;
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    other_ = XOpenDisplay(display.c_str());
  }
  ~XServerInUse() {
    if (other_) XCloseDisplay(other_);
    if (saved_display_.empty()) {
      unsetenv("DISPLAY");
    } else {
      setenv("DISPLAY", saved_display_.c_str(), 1);
    }
    UseOffscreenVideo();
  }
  XServerInUse(const XServerInUse&) = delete;
  XServerInUse& operator=(const XServerInUse&) = delete;

  // The test's own connection; nullptr when it could not be made.
  Display* other() const { return other_; }

 private:
  Display* other_ = nullptr;
  std::string saved_display_;
};

// One colour channel of an X pixel, 0..255.
inline uint32_t XChannel(unsigned long pixel, unsigned long mask) {
  return mask ? static_cast<uint32_t>((pixel & mask) * 255 / mask) : 0;
}

// The pixels the server holds for `window` (0xRRGGBB); false while it is not viewable.
inline bool ReadXWindow(Display* display, Window window, std::vector<uint32_t>& rgb, int& width,
                        int& height) {
  XSync(display, False);
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable) return false;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(a.width),
                            static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  if (!image) return false;
  width = a.width;
  height = a.height;
  rgb.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      rgb[static_cast<size_t>(y) * width + x] = (XChannel(p, a.visual->red_mask) << 16) |
                                                (XChannel(p, a.visual->green_mask) << 8) |
                                                XChannel(p, a.visual->blue_mask);
    }
  }
  XDestroyImage(image);
  return true;
}

// A window manager (openbox, twm, ...) on a test's X server, stopped when the object goes.
// running() is false when it could not be started or had not taken over the screen within ten
// seconds: selected the root's substructure, named its check window if it follows the desktop
// conventions, and framed a window of the test's own. (A window mapped while a window manager
// is still starting may be mapped only when the program asks again: these tests start it after.)
class WindowManagerProcess {
 public:
  WindowManagerProcess(const std::string& program, const std::string& display, bool conventions) {
    if (program.empty()) return;
    const std::string variable = "DISPLAY=" + display;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
      if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.push_back(*e);
    }
    env.push_back(const_cast<char*>(variable.c_str()));
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {program.c_str(), nullptr};
    if (posix_spawnp(&pid_, program.c_str(), &actions, nullptr, const_cast<char* const*>(argv),
                     env.data()) != 0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (pid_ <= 0) return;
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return;
    const Window root = DefaultRootWindow(d);
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!running_ && std::chrono::steady_clock::now() < until) {
      XWindowAttributes a;
      const bool redirected =
          XGetWindowAttributes(d, root, &a) && (a.all_event_masks & SubstructureRedirectMask);
      bool named = !conventions;
      if (redirected && conventions) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        named = XGetWindowProperty(d, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                   &after, &data) == Success &&
                count == 1;
        if (data) XFree(data);
      }
      running_ = redirected && named;
      if (!running_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (running_) running_ = FramesAWindow(d, until);
    XCloseDisplay(d);
  }
  ~WindowManagerProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  WindowManagerProcess(const WindowManagerProcess&) = delete;
  WindowManagerProcess& operator=(const WindowManagerProcess&) = delete;

  bool running() const { return running_; }

 private:
  // Maps windows until the window manager puts one in a frame of its own; each gets a fifth
  // of a second.
  static bool FramesAWindow(Display* d, std::chrono::steady_clock::time_point until) {
    const Window root = DefaultRootWindow(d);
    bool framed = false;
    while (!framed && std::chrono::steady_clock::now() < until) {
      const Window probe = XCreateSimpleWindow(d, root, 0, 0, 10, 10, 0, 0, 0);
      // A place of its own: twm would otherwise wait, holding the whole server, for a click
      // that puts it somewhere.
      XSizeHints hints{};
      hints.flags = USPosition | USSize;
      XSetWMNormalHints(d, probe, &hints);
      XMapWindow(d, probe);
      XSync(d, False);
      for (int i = 0; i < 10 && !framed; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Window root_return = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (XQueryTree(d, probe, &root_return, &parent, &children, &count)) {
          framed = parent != root;
          if (children) XFree(children);
        }
      }
      XDestroyWindow(d, probe);
      XSync(d, False);
    }
    return framed;
  }

  pid_t pid_ = -1;
  bool running_ = false;
};

}  // namespace aromatics
