// The desktop window on X servers of common laptop and desktop sizes, with no window manager (a
// kiosk), with one that makes windows full screen (openbox) and with one that knows nothing of
// full screen (twm): the whole picture, centred, in full screen, after F11 and back, after the
// window is shrunk from outside; a display smaller than the screen is refused.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "display/keyboard.h"
#include "display/machine.h"
#include "host/headless/png_io.h"
#include "host/scaling/frame_scaler.h"
#include "host/sdl/sdl_host.h"
#include "sdl_test_support.h"
#include "shell/program.h"

// Last: Xlib's macros would clash with names in the headers above.
// clang-format off
#include <SDL_syswm.h>
#include "x_test_support.h"
// clang-format on

namespace aromatics {
namespace {

struct WindowManagerCase {
  const char* name;     // for the test's name
  const char* program;  // empty: none
  bool conventions;     // names a check window on the root
};

struct ScreenCase {
  int width, height;
  int starting_scale;  // the window's: the largest that fits with room for a title bar
};

void PrintTo(const WindowManagerCase& c, std::ostream* os) {
  *os << c.name;
}
void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height;
}

// The replay's shot of the title screen: thin lines, small text and the prompt on the bottom
// row, so that a picture cut off, shifted or blurred shows.
Frame TitleFrame() {
  Frame frame;
  std::string error;
  EXPECT_TRUE(ReadPng(AROMATICS_GOLDEN_DIR "/opening-title.png", frame, error)) << error;
  return frame;
}

class WindowManagerTest
    : public ::testing::TestWithParam<std::tuple<WindowManagerCase, ScreenCase>> {
 protected:
  void SetUp() override {
    const auto& [manager, screen] = GetParam();
    screen_ = screen;
    xvfb_ = std::make_unique<XvfbServer>(std::to_string(screen.width) + "x" +
                                         std::to_string(screen.height) + "x24");
    ASSERT_FALSE(xvfb_->display().empty()) << "Xvfb did not start";
    wm_ = std::make_unique<WindowManagerProcess>(manager.program, xvfb_->display(),
                                                 manager.conventions);
    if (*manager.program) {
      ASSERT_TRUE(wm_->running()) << manager.program << " did not start";
    }
    x_server_ = std::make_unique<XServerInUse>(xvfb_->display());
    other_ = x_server_->other();
    ASSERT_NE(other_, nullptr);
  }
  void TearDown() override {
    other_ = nullptr;
    x_server_.reset();
  }

  static Window XidOf(SdlHost& host) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* window = SDL_GetWindowFromID(host.WindowId());
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return 0;
    return info.info.x11.window;
  }

  // The window's area on the screen as the server has it.
  Placement WindowArea(Window xid) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(other_, xid, &a)) return {};
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(other_, xid, a.root, 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
  }

  // Lets the host handle what the server sends until `shown` holds (within five seconds).
  void PumpUntil(SdlHost& host, const std::function<bool()>& shown) {
    Keyboard keyboard;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!shown() && std::chrono::steady_clock::now() < until) {
      host.PumpInput(keyboard);
      SDL_Delay(10);
    }
  }

  // Expects the whole screen to show `frame` in full screen: the picture for the screen's size,
  // centred, black around it. Returns where the window and the picture are.
  void ExpectFullScreen(SdlHost& host, const Frame& frame, Scaling scaling, const char* when) {
    SCOPED_TRACE(when);
    const Window root = DefaultRootWindow(other_);
    std::vector<uint32_t> rgb;
    int width = 0, height = 0, wrong = -1;
    Placement picture;
    PumpUntil(host, [&] {
      wrong = ReadXWindow(other_, root, rgb, width, height)
                  ? WrongPixels(rgb, width, height, frame, scaling, picture)
                  : -1;
      return wrong == 0 && host.FullScreen();
    });
    EXPECT_TRUE(host.FullScreen());
    EXPECT_EQ(wrong, 0) << "the screen does not show the whole picture centred";
    Report(when, WindowArea(XidOf(host)), picture);
  }

  // Expects the window (not full screen) to lie wholly on the screen, to be at least as large as
  // the machine's screen, and to show `frame` whole and centred.
  Placement ExpectWindow(SdlHost& host, const Frame& frame, Scaling scaling, const char* when,
                         int want_width = 0, int want_height = 0) {
    SCOPED_TRACE(when);
    const Window xid = XidOf(host);
    std::vector<uint32_t> rgb;
    int width = 0, height = 0, wrong = -1;
    Placement picture, area;
    const auto good = [&] {
      area = WindowArea(xid);
      return area.x >= 0 && area.y >= 0 && area.x + area.width <= screen_.width &&
             area.y + area.height <= screen_.height && area.width >= kScreenWidth &&
             area.height >= kScreenHeight &&
             (want_width == 0 || (area.width == want_width && area.height == want_height));
    };
    PumpUntil(host, [&] {
      wrong = ReadXWindow(other_, xid, rgb, width, height)
                  ? WrongPixels(rgb, width, height, frame, scaling, picture)
                  : -1;
      return wrong == 0 && !host.FullScreen() && good();
    });
    EXPECT_FALSE(host.FullScreen());
    EXPECT_TRUE(good()) << "window " << Describe(area) << " on " << screen_.width << "x"
                        << screen_.height;
    EXPECT_EQ(wrong, 0) << "the window does not show the whole picture centred";
    Report(when, area, picture);
    return area;
  }

  // The figures of each step, for the record.
  void Report(const char* when, const Placement& window, const Placement& picture) {
    std::printf("%-8s %4dx%-4d %-26s window %-18s picture %s\n", std::get<0>(GetParam()).name,
                screen_.width, screen_.height, when, Describe(window).c_str(),
                Describe(picture).c_str());
  }

  ScreenCase screen_{};
  std::unique_ptr<XvfbServer> xvfb_;
  std::unique_ptr<WindowManagerProcess> wm_;
  std::unique_ptr<XServerInUse> x_server_;
  Display* other_ = nullptr;
};

TEST_P(WindowManagerTest, FullScreenShowsTheWholePictureCentredAndF11GoesBackAndForth) {
  const Frame frame = TitleFrame();
  for (const bool integer_scale : {false, true}) {
    SCOPED_TRACE(integer_scale ? "--integer-scale" : "sharp");
    const Scaling scaling = integer_scale ? Scaling::kWhole : Scaling::kSharp;
    SdlHost host;
    std::string error;
    SdlHost::WindowOptions options;
    options.start_full_screen = true;
    options.integer_scale = integer_scale;
    ASSERT_TRUE(host.Open(options, error)) << error;
    host.Present(frame, {&kWholeScreen, 1});
    ExpectFullScreen(host, frame, scaling,
                     integer_scale ? "--fullscreen --integer-scale" : "--fullscreen");
    if (integer_scale) continue;  // the toggles are the same

    // F11 leaves full screen for the window of the starting scale, and comes back.
    const int scale = screen_.starting_scale;
    Push(KeyEvent(SDL_SCANCODE_F11, true));
    Push(KeyEvent(SDL_SCANCODE_F11, false));
    const Placement first =
        ExpectWindow(host, frame, scaling, "F11", kScreenWidth * scale, kScreenHeight * scale);
    Push(KeyEvent(SDL_SCANCODE_F11, true));
    Push(KeyEvent(SDL_SCANCODE_F11, false));
    ExpectFullScreen(host, frame, scaling, "F11 again");
    Push(KeyEvent(SDL_SCANCODE_F11, true));
    Push(KeyEvent(SDL_SCANCODE_F11, false));
    const Placement third = ExpectWindow(host, frame, scaling, "F11 a third time",
                                         kScreenWidth * scale, kScreenHeight * scale);
    EXPECT_EQ(Describe(third), Describe(first)) << "the window does not come back to its place";
  }
}

TEST_P(WindowManagerTest, AWindowShrunkFromOutsideComesBackWholeAndShowsTheQuitQuestion) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError();
  {
    QuestionWatchingHost host;
    std::string error;
    SdlHost::WindowOptions options;
    options.scale = 1;
    ASSERT_TRUE(host.Open(options, error)) << error;
    const Window xid = XidOf(host);
    // As `xdotool windowsize` does: the X server resizes the window at once when no window
    // manager holds it.
    XResizeWindow(other_, xid, 310, 182);
    XSync(other_, False);
    Placement area;
    std::vector<uint32_t> rgb;
    int width = 0, height = 0;
    uint32_t question_bar = 0;
    host.on_question = [&] {
      area = WindowArea(xid);
      // The middle of the question's bar, row 23, in the picture the window holds.
      if (ReadXWindow(other_, xid, rgb, width, height)) {
        const ScaledView v = CentredView(nullptr, width, width, height, Scaling::kSharp);
        const int pw = IsSharp(v) ? v.picture_width : kScreenWidth * v.scale;
        const int ph = IsSharp(v) ? v.picture_height : kScreenHeight * v.scale;
        const int x = v.origin_x + (2 * 39 * kCellWidth + 1) * pw / (2 * kScreenWidth);
        const int y = v.origin_y + (2 * 23 * kCellHeight + 1) * ph / (2 * kScreenHeight);
        if (x >= 0 && y >= 0 && x < width && y < height) {
          question_bar = rgb[static_cast<size_t>(y) * width + x];
        }
      }
      Push(KeyEvent(SDL_SCANCODE_Y, true));
      Push(KeyEvent(SDL_SCANCODE_Y, false));
    };
    EventScript script({{1500, KeyEvent(SDL_SCANCODE_F1, true)},
                        {1550, KeyEvent(SDL_SCANCODE_F1, false)},
                        {20'000, QuitEvent()}});
    script.Start();
    Machine machine(host);
    EXPECT_EQ(RunProgram(machine), 0);
    ASSERT_TRUE(host.question_shown);
    EXPECT_GE(area.width, kScreenWidth) << Describe(area);
    EXPECT_GE(area.height, kScreenHeight) << Describe(area);
    EXPECT_EQ(question_bar, PaletteRgb(3)) << "the quit question is not in view";
    Report("shrunk to 310x182", area, {});
  }
  SDL_QuitSubSystem(SDL_INIT_TIMER);
}

INSTANTIATE_TEST_SUITE_P(
    Desks, WindowManagerTest,
    ::testing::Combine(::testing::Values(WindowManagerCase{"none", "", false},
                                         WindowManagerCase{"openbox", "openbox", true},
                                         WindowManagerCase{"twm", "twm", false}),
                       ::testing::Values(ScreenCase{1366, 768, 1}, ScreenCase{1920, 1080, 2})),
    [](const auto& info) {
      const ScreenCase& screen = std::get<1>(info.param);
      return std::string(std::get<0>(info.param).name) + "_" + std::to_string(screen.width) + "x" +
             std::to_string(screen.height);
    });

// The program on an X server of the given size; its exit code and what it printed (stdout and
// stderr). With `quit`, F1 and Y are typed once the window is open.
int RunProgramOn(const std::string& screen, const std::string& options, bool quit,
                 std::string& output) {
  XvfbServer xvfb(screen);
  if (xvfb.display().empty()) {
    output = "Xvfb did not start";
    return -1;
  }
  const std::string preload = quit ? " LD_PRELOAD='" AROMATICS_TEST_PRELOAD "'" : "";
  const int status =
      RunCommand("env -u WAYLAND_DISPLAY DISPLAY=" + xvfb.display() + " SDL_VIDEODRIVER=x11" +
                     " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\""
                     // Under the sanitizers the known leak of libdbus is suppressed by its stack.
                     " LSAN_OPTIONS=\"${LSAN_OPTIONS:+$LSAN_OPTIONS:}fast_unwind_on_malloc=0:"
                     "print_suppressions=0\"" +
                     preload + " timeout 20 '" AROMATICS_PROGRAM "' " + options + " 2>&1",
                 output);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DisplaySizeTest, ADisplaySmallerThanTheScreenIsRefusedInOneLineWithExitCode2) {
  for (const char* screen : {"600x400x24", "640x399x24"}) {
    for (const char* options : {"", "--fullscreen"}) {
      SCOPED_TRACE(std::string(screen) + " " + options);
      std::string output;
      EXPECT_EQ(RunProgramOn(screen, options, false, output), 2) << output;
      EXPECT_EQ(output.rfind("aromatics: the display is ", 0), 0u) << output;
      EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
    }
  }
}

// Full screen has no title bar: on a 1280 × 800 display it is exactly 2×, while a window of 2×
// would not fit below a title bar.
TEST(DisplaySizeTest, AScaleFitsFullScreenWhenItFitsTheWholeDisplay) {
  std::string output;
  EXPECT_EQ(RunProgramOn("1280x800x24", "--fullscreen --scale 2", true, output), 0) << output;
  EXPECT_EQ(output, "");
  output.clear();
  EXPECT_EQ(RunProgramOn("1280x800x24", "--scale 2", true, output), 2) << output;
  EXPECT_EQ(output,
            "aromatics: --scale 2 does not fit the display: the largest scale that fits is 1\n");
  output.clear();
  EXPECT_EQ(RunProgramOn("1280x800x24", "--fullscreen --scale 3", true, output), 2) << output;
  EXPECT_EQ(output,
            "aromatics: --scale 3 does not fit the display in full screen: the largest scale that "
            "fits is 2\n");
}

}  // namespace
}  // namespace aromatics
