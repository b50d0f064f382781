// The desktop host's picture as a real X server holds it, at both common screen depths: after
// presents of a few rectangles, resizes made from outside (odd sizes, a sharp picture, smaller
// than the screen, larger), the window covered and uncovered, and unmapped and mapped again while
// the picture changed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "display/keyboard.h"
#include "host/sdl/sdl_host.h"
#include "sdl_test_support.h"

// Last: Xlib's macros (None, Bool, Status, ...) would clash with names in the headers above.
// clang-format off
#include <SDL_syswm.h>
#include "x_test_support.h"
// clang-format on

namespace aromatics {
namespace {

class XServerPictureTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(xvfb_.display().empty()) << "Xvfb did not start";
    x_server_ = std::make_unique<XServerInUse>(xvfb_.display());
    std::string error;
    ASSERT_TRUE(host_.Open({false, 1}, error)) << error;
    window_ = SDL_GetWindowFromID(host_.WindowId());
    ASSERT_NE(window_, nullptr);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window_, &info)) << SDL_GetError();
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    xid_ = info.info.x11.window;
    other_ = x_server_->other();
    ASSERT_NE(other_, nullptr);
    XMoveWindow(other_, xid_, 0, 0);  // wholly on the screen, so that it can be read back
    XSync(other_, False);
  }
  void TearDown() override {
    other_ = nullptr;
    x_server_.reset();
  }

  // Resizes the window from outside, as a window manager or a user does.
  void Resize(int width, int height) {
    XResizeWindow(other_, xid_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(other_, False);
  }

  // Pixels of the window that differ from `frame` as the host shows it at the window's size;
  // -1 when the window could not be read.
  int Wrong(const Frame& frame, int& width, int& height) {
    std::vector<uint32_t> rgb;
    if (!ReadXWindow(other_, xid_, rgb, width, height)) return -1;
    Placement picture;
    return WrongPixels(rgb, width, height, frame, Scaling::kSharp, picture);
  }

  // Lets the host handle what the X server sends until the window shows `frame` at the given
  // size (within five seconds): a stale or missing part never goes away by itself.
  void ExpectShown(const Frame& frame, int want_width, int want_height) {
    Keyboard keyboard;
    int wrong = -1, width = 0, height = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
      host_.PumpInput(keyboard);
      wrong = Wrong(frame, width, height);
      if (wrong == 0 && width == want_width && height == want_height) return;
      SDL_Delay(10);
    } while (std::chrono::steady_clock::now() < until);
    EXPECT_EQ(width, want_width);
    EXPECT_EQ(height, want_height);
    EXPECT_EQ(wrong, 0) << "pixels wrong at " << width << "x" << height;
  }

  XvfbServer xvfb_{GetParam()};
  SdlHost host_;
  SDL_Window* window_ = nullptr;
  Display* other_ = nullptr;
  Window xid_ = 0;
  std::unique_ptr<XServerInUse> x_server_;
};

// `frame` with the rectangles taken from `next`.
Frame WithRects(Frame frame, const Frame& next, std::span<const Rect> rects) {
  for (const Rect& r : rects) {
    for (int y = r.y; y < std::min(r.y + r.height, kScreenHeight); ++y) {
      for (int x = r.x; x < std::min(r.x + r.width, kScreenWidth); ++x) {
        frame.pixels[static_cast<size_t>(y) * kScreenWidth + x] = next.At(x, y);
      }
    }
  }
  return frame;
}

TEST_P(XServerPictureTest, TheWindowShowsTheLastFrameWhateverHappensToIt) {
  Frame shown = PatternFrame();
  host_.Present(shown, {&kWholeScreen, 1});
  ExpectShown(shown, kScreenWidth, kScreenHeight);

  // Each change presents a frame in which only the given rectangles differ from the last one.
  int step = 0;
  const auto present_changes = [&](std::span<const Rect> changed) {
    ++step;
    Frame next;
    for (size_t i = 0; i < next.pixels.size(); ++i) {
      next.pixels[i] = static_cast<uint8_t>((shown.pixels[i] + step) % 8);
    }
    host_.Present(next, changed);
    shown = WithRects(shown, next, changed);
  };
  const Rect kChanged[] = {{0, 368, kScreenWidth, 16}, {13, 40, 3, 5}, {600, 0, 40, 400}};
  present_changes(kChanged);
  ExpectShown(shown, kScreenWidth, kScreenHeight);

  struct Size {
    int width, height;
    int shown_width, shown_height;  // the size the window has then
  };
  // A sharp picture with odd bars, 2× with bars, smaller than the screen (set back to the
  // screen's size), 2× exactly.
  for (const Size size : {Size{1001, 777, 1001, 777}, Size{1283, 803, 1283, 803},
                          Size{501, 333, 640, 400}, Size{1280, 800, 1280, 800}}) {
    SCOPED_TRACE("resized to " + std::to_string(size.width) + "x" + std::to_string(size.height));
    Resize(size.width, size.height);
    ExpectShown(shown, size.shown_width, size.shown_height);
    present_changes(kChanged);
    ExpectShown(shown, size.shown_width, size.shown_height);
  }

  {
    SCOPED_TRACE("covered by a white window and uncovered");
    const Window cover = XCreateSimpleWindow(other_, DefaultRootWindow(other_), 100, 100, 900, 500,
                                             0, 0, WhitePixel(other_, DefaultScreen(other_)));
    XMapRaised(other_, cover);
    XSync(other_, False);
    SDL_Delay(100);
    XDestroyWindow(other_, cover);
    XSync(other_, False);
    ExpectShown(shown, 1280, 800);
  }
  {
    SCOPED_TRACE("unmapped, changed, mapped again");
    XUnmapWindow(other_, xid_);
    XSync(other_, False);
    Keyboard keyboard;
    host_.PumpInput(keyboard);
    const Rect changed[] = {{100, 100, 200, 50}};
    present_changes(changed);
    XMapWindow(other_, xid_);
    XSync(other_, False);
    ExpectShown(shown, 1280, 800);
  }
}

// 24 bits: the window's own surface is drawn; 16 bits: a 32-bit picture beside it is converted.
INSTANTIATE_TEST_SUITE_P(Depths, XServerPictureTest,
                         ::testing::Values("1600x1200x24", "1600x1200x16"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(10) + "BitScreen";
                         });

}  // namespace
}  // namespace aromatics
