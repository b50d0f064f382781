// The one rule of the picture's size and place, for the desktop window and the page's canvas:
// rooms in device pixels, among them boxes of the page at fractional device pixel ratios.
#include "host/scaling/picture_fit.h"

#include <gtest/gtest.h>

#include <string>

namespace aromatics {
namespace {

struct FitCase {
  const char* what;
  int room_width, room_height;
  Scaling scaling;
  int width, height, x, y, whole, factor;  // whole 0: sharp
};

TEST(PictureFit, WholeScalesWhereTheyFillTheRoomWellElseTheLargestSharpPicture) {
  constexpr Scaling S = Scaling::kSharp, W = Scaling::kWhole;
  const FitCase cases[] = {
      {"screen", 640, 400, S, 640, 400, 0, 0, 1, 0},
      {"twice", 1280, 800, S, 1280, 800, 0, 0, 2, 0},
      // A wide, low room: the whole scale leaves 5 % of the largest 16:10 picture unused; the
      // room beside it does not count.
      {"2000x420", 2000, 420, S, 640, 400, 680, 10, 1, 0},
      {"2000x420 at ratio 1.5", 3000, 630, S, 1008, 630, 996, 0, 0, 2},
      {"2000x420 at ratio 2.75", 5500, 1155, S, 1848, 1155, 1826, 0, 0, 3},
      // The common laptop screen: 1.92 rather than 1.
      {"1366x768", 1366, 768, S, 1228, 768, 69, 0, 0, 2},
      {"1366x768 at ratio 1.5", 2049, 1152, S, 1843, 1152, 103, 0, 0, 3},
      {"1366x768 at ratio 2.75", 3756, 2112, S, 3200, 2000, 278, 56, 5, 0},
      {"1920x1080", 1920, 1080, S, 1728, 1080, 96, 0, 0, 3},
      {"1024x600", 1024, 600, S, 960, 600, 32, 0, 0, 2},
      // A phone held upright, 360 CSS pixels wide at ratio 2.75: limited by the width, the
      // height rounded to the nearest pixel (618.75).
      {"phone 360x640 at ratio 2.75", 990, 1760, S, 990, 619, 0, 570, 0, 2},
      // Exactly a fifth unused is still whole; a pixel more is not.
      {"a fifth unused", 1600, 1000, S, 1280, 800, 160, 100, 2, 0},
      {"just over a fifth", 1601, 1001, S, 1601, 1001, 0, 0, 0, 3},
      {"3840x2160", 3840, 2160, S, 3200, 2000, 320, 80, 5, 0},
      {"1283x803", 1283, 803, S, 1280, 800, 1, 1, 2, 0},
      // Nothing larger of 16:10 fits: the height is full, or a fifth or less of it left.
      {"2000x800", 2000, 800, S, 1280, 800, 360, 0, 2, 0},
      {"1280x1000", 1280, 1000, S, 1280, 800, 0, 100, 2, 0},
      {"1600x1040", 1600, 1040, S, 1280, 800, 160, 120, 2, 0},
      {"2560x1700", 2560, 1700, S, 2560, 1600, 0, 50, 4, 0},
      // Smaller than the screen: shrunk, drawn from the screen itself.
      {"320x200", 320, 200, S, 320, 200, 0, 0, 0, 1},
      {"no room", 0, 0, S, 1, 1, 0, 0, 0, 1},
      // Whole scales only: the largest that fits, and the screen cut in a smaller room.
      {"1366x768 whole only", 1366, 768, W, 640, 400, 363, 184, 1, 0},
      {"1920x1080 whole only", 1920, 1080, W, 1280, 800, 320, 140, 2, 0},
      {"320x200 whole only", 320, 200, W, 640, 400, -160, -100, 1, 0},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.what);
    const PictureFit fit = FitPicture(c.room_width, c.room_height, c.scaling);
    EXPECT_EQ(fit.width, c.width);
    EXPECT_EQ(fit.height, c.height);
    EXPECT_EQ(fit.x, c.x);
    EXPECT_EQ(fit.y, c.y);
    EXPECT_EQ(fit.whole, c.whole);
    EXPECT_EQ(fit.factor, c.factor);
    EXPECT_EQ(fit.Sharp(), c.whole == 0);
  }
}

}  // namespace
}  // namespace aromatics
