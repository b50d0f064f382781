// Palette conversion and scaling into a block of pixels, against a pixel-by-pixel reference.
#include "host/scaling/frame_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace aromatics {
namespace {

// Checks ScaleInto, CentredView, ViewRect and FillBars by drawing made-up frames into blocks of
// memory and working out the expected result by a slower, simpler route. Each block starts filled
// with kUntouched, which is in neither palette, so a pixel nobody wrote can be told from a drawn
// one. The drawing tests build a view first and take its origin and size for both the drawing and
// the expected values. Whole scales must match exactly; sharp pictures must match the mix that
// Under works out in floating point, within a tolerance, and the frame itself at the frame pixels'
// centres.
constexpr uint32_t kUntouched = 0xDEADBEEF;
constexpr std::array<uint32_t, 8> kColours = {0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87};

// The seed is fixed and uint32_t arithmetic wraps, so every run gets the same frame. Values reach
// 255, so expected colours must be masked with 7 before they index a palette of eight.
Frame NoisyFrame() {
  Frame f;
  uint32_t seed = 12345;
  for (auto& p : f.pixels) {
    seed = seed * 1103515245 + 12345;
    p = static_cast<uint8_t>((seed >> 16) & 0xFF);  // colour numbers above 7 use their low bits
  }
  return f;
}

// A frame with stripes and blocks of every colour, shifted by `phase`.
Frame PatternFrameOf(int phase) {
  Frame f;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // A phase one higher changes every pixel, because the sum is taken modulo 8: at x = 4, y = 5
      // it is 1 + 1 + 20 + phase, giving 7 for phase 1 and 0 for phase 2.
      f.pixels[static_cast<size_t>(y) * kScreenWidth + x] =
          static_cast<uint8_t>((x / 3 + y / 5 + x * y + phase) % 8);
    }
  }
  return f;
}

// `pitch_extra` is padding at the end of each row, in pixels. `rect` counts frame pixels, not
// block pixels, and may reach past the frame.
struct Case {
  const char* what;
  int width, height, pitch_extra;
  int scale, origin_x, origin_y;  // scale 0: CentredView
  Rect rect;
};

class ScaleIntoTest : public ::testing::TestWithParam<Case> {};

TEST_P(ScaleIntoTest, WritesExactlyTheRectangleItCovers) {
  const Case& c = GetParam();
  const int pitch = c.width + c.pitch_extra;
  // The padding is part of the block and is compared too, so a row written beyond `width` is
  // noticed.
  std::vector<uint32_t> block(static_cast<size_t>(pitch) * c.height, kUntouched);
  ScaledView v = CentredView(block.data(), pitch, c.width, c.height);
  // Replacing the origin lets the block's edge cut through a frame pixel: at scale 2 and origin
  // -139, column 0 is the second half of frame pixel 69 and column 1 begins pixel 70.
  if (c.scale > 0) {
    v.scale = c.scale;
    v.origin_x = c.origin_x;
    v.origin_y = c.origin_y;
  }
  const Frame frame = NoisyFrame();
  ScaleInto(frame, c.rect, kColours, v);

  int wrong = 0;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < pitch; ++x) {
      uint32_t want = kUntouched;
      // Integer division truncates toward zero, so without the sign check the pixel just left of
      // the picture would count as frame pixel 0: at scale 2, -1 / 2 is 0.
      const int fx = x - v.origin_x >= 0 ? (x - v.origin_x) / v.scale : -1;
      const int fy = y - v.origin_y >= 0 ? (y - v.origin_y) / v.scale : -1;
      // Both the frame's bounds and the rectangle's apply: {600, 390, 100, 100} leaves 40 by 10
      // frame pixels to draw, and {-5, -5, 10, 10} leaves 5 by 5.
      if (x < c.width && fx >= 0 && fy >= 0 && fx < kScreenWidth && fy < kScreenHeight &&
          fx >= c.rect.x && fx < c.rect.x + c.rect.width && fy >= c.rect.y &&
          fy < c.rect.y + c.rect.height) {
        want = kColours[frame.At(fx, fy) & 7];
      }
      wrong += block[static_cast<size_t>(y) * pitch + x] != want;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// GoogleTest makes test names out of `what`, so each must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Views, ScaleIntoTest,
    ::testing::Values(Case{"exact1x", 640, 400, 0, 0, 0, 0, kWholeScreen},
                      Case{"bars2x", 1500, 900, 3, 0, 0, 0, kWholeScreen},
                      Case{"textRow2x", 1280, 800, 0, 0, 0, 0, {0, 368, 640, 16}},
                      Case{"oddRect3x", 1920, 1200, 0, 0, 0, 0, {13, 7, 5, 3}},
                      Case{"pastTheEdges", 1280, 800, 0, 0, 0, 0, {600, 390, 100, 100}},
                      Case{"negativeRect", 1280, 800, 0, 0, 0, 0, {-5, -5, 10, 10}},
                      Case{"smallerThanScreen", 500, 300, 0, 0, 0, 0, kWholeScreen},
                      Case{"cutSquares2x", 1001, 601, 1, 2, -139, -99, kWholeScreen},
                      Case{"cutSquares4x", 333, 222, 0, 4, -3, -2, {0, 0, 100, 60}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.what; });

// The tighter direction decides the scale: 1279x1300 holds the screen once across and three times
// down, so the scale is 1, and the origin is 639 / 2 = 319 and 900 / 2 = 450. A block smaller than
// the screen gets a negative origin. No pixels are drawn, so the block pointer can be null.
TEST(CentredViewTest, LargestWholeScaleThatFitsCentred) {
  struct {
    int w, h, scale, x, y;
  } cases[] = {{640, 400, 1, 0, 0},       {1280, 800, 2, 0, 0},    {1500, 900, 2, 110, 50},
               {1279, 1300, 1, 319, 450}, {500, 300, 1, -70, -50}, {1920, 1080, 2, 320, 140}};
  for (const auto& c : cases) {
    const ScaledView v = CentredView(nullptr, c.w, c.w, c.h);
    EXPECT_EQ(v.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_EQ(v.origin_x, c.x) << c.w << "x" << c.h;
    EXPECT_EQ(v.origin_y, c.y) << c.w << "x" << c.h;
  }
}

// The view shows the picture FitPicture chooses for its block, at its place.
TEST(CentredViewTest, ShowsThePictureTheFitRuleChooses) {
  for (const Scaling scaling : {Scaling::kWhole, Scaling::kSharp}) {
    for (const auto& [w, h] :
         {std::pair{1366, 768}, {1920, 1080}, {1280, 800}, {2000, 420}, {1601, 1001}, {500, 300}}) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
      const PictureFit fit = FitPicture(w, h, scaling);
      const ScaledView v = CentredView(nullptr, w, w, h, scaling);
      EXPECT_EQ(IsSharp(v), fit.Sharp());
      const Rect all = ViewRect(v, kWholeScreen);
      // ViewRect is expected to be cut to the block, while the fit may start outside it: for
      // 500x300 at whole scale the picture is 640 wide from -70, so the visible part starts at 0
      // and is min(570, 500) = 500 wide.
      const int x0 = std::max(fit.x, 0), y0 = std::max(fit.y, 0);
      EXPECT_EQ(all.x, x0);
      EXPECT_EQ(all.y, y0);
      EXPECT_EQ(all.width, std::min(fit.x + fit.width, w) - x0);
      EXPECT_EQ(all.height, std::min(fit.y + fit.height, h) - y0);
      // `whole` is 0 for a sharp picture, so the scale is compared only for whole ones.
      if (!fit.Sharp()) {
        EXPECT_EQ(v.scale, fit.whole);
      }
    }
  }
}

// A sharp picture pixel worked out from its geometry, in floating point: the colour of the frame
// pixel whose centre it holds, or else the coverage-weighted mix of the frame pixels under it.
struct Footprint {
  int first, second;
  double weight;  // of `second`
};

// Picture pixel `d` covers the span from lo to hi in frame pixels. With 640 shown on 960, pixel 0
// covers 0 to 0.67 and holds centre 0.5, so it is frame pixel 0; pixel 1 covers 0.67 to 1.33 and
// holds no centre, so it is half of 0 and half of 1. A span without a centre is shorter than one
// frame pixel, so it never touches more than two.
Footprint Under(int d, int frame_size, int picture_size) {
  const double lo = static_cast<double>(d) * frame_size / picture_size;
  const double hi = static_cast<double>(d + 1) * frame_size / picture_size;
  const int centre = static_cast<int>(std::ceil(lo - 0.5));
  if (centre + 0.5 < hi) return {centre, centre, 0};
  const int x = static_cast<int>(std::floor(lo));
  // Reached when the picture is over twice the frame's size: with 640 on 1610, pixel 0 ends at
  // 0.40, before the centre but inside frame pixel 0.
  if (hi <= x + 1) return {x, x, 0};
  return {x, x + 1, (hi - (x + 1)) / (hi - lo)};
}

uint32_t Channel(uint32_t c, int shift) {
  return (c >> shift) & 0xFF;
}

// Within two steps per channel of the reference mix (the weights are 256ths, each mix rounds).
bool Near(uint32_t got, double (&want)[4]) {
  for (int k = 0; k < 4; ++k) {
    if (std::abs(static_cast<double>(Channel(got, 8 * k)) - want[k]) > 2.0) return false;
  }
  return true;
}

struct SharpCase {
  const char* what;
  int width, height;  // the block; the picture is the sharp one that fits it
};

class SharpPictureTest : public ::testing::TestWithParam<SharpCase> {
 protected:
  // Colours with every channel in use, so that a mix shows in each.
  static constexpr std::array<uint32_t, 8> kMixable = {0x00000000, 0x0000FFFF, 0xFF0000FF,
                                                       0x80FF00FF, 0x00FF8000, 0xFFFFFF00,
                                                       0x40FFFF00, 0xFFFFFFFF};
};

TEST_P(SharpPictureTest, EachPixelIsItsFramePixelOrTheCoverageMixAndCentresAreExact) {
  const SharpCase& c = GetParam();
  std::vector<uint32_t> block(static_cast<size_t>(c.width) * c.height, kUntouched);
  const ScaledView v = CentredView(block.data(), c.width, c.width, c.height, Scaling::kSharp);
  // Stops here if the view is a whole-scale one, since the rest reads the sharp picture's size.
  ASSERT_TRUE(IsSharp(v));
  const Frame frame = NoisyFrame();
  ScaleInto(frame, kWholeScreen, kMixable, v);

  int far = 0, outside = 0, mixed = 0;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const uint32_t got = block[static_cast<size_t>(y) * c.width + x];
      const int px = x - v.origin_x, py = y - v.origin_y;
      // ScaleInto must leave the bars around the picture alone; filling them is FillBars's work.
      if (px < 0 || py < 0 || px >= v.picture_width || py >= v.picture_height) {
        outside += got != kUntouched;
        continue;
      }
      const Footprint fx = Under(px, kScreenWidth, v.picture_width);
      const Footprint fy = Under(py, kScreenHeight, v.picture_height);
      double want[4];
      for (int k = 0; k < 4; ++k) {
        const auto at = [&](int fx_, int fy_) {
          return static_cast<double>(Channel(kMixable[frame.At(fx_, fy_) & 7], 8 * k));
        };
        // Mixes across in both rows, then down between them. Where a direction has weight 0,
        // `first` and `second` are the same and the mix changes nothing.
        const double upper =
            at(fx.first, fy.first) * (1 - fx.weight) + at(fx.second, fy.first) * fx.weight;
        const double lower =
            at(fx.first, fy.second) * (1 - fx.weight) + at(fx.second, fy.second) * fx.weight;
        want[k] = upper * (1 - fy.weight) + lower * fy.weight;
      }
      far += !Near(got, want);
      mixed += fx.weight > 0 || fy.weight > 0;
    }
  }
  EXPECT_EQ(far, 0);
  EXPECT_EQ(outside, 0);
  if (v.picture_width < kScreenWidth) {
    // Shrunk: each pixel holds a frame pixel's centre and has its colour.
    EXPECT_EQ(mixed, 0);
    return;
  }
  // Makes sure the case really had mixed pixels, so that the comparison above covered them.
  EXPECT_GT(mixed, 0);

  // Read at the centre of each frame pixel, the picture is the frame.
  int wrong_centres = 0;
  for (int fy = 0; fy < kScreenHeight; ++fy) {
    // The centre of frame pixel fy is at fy + 0.5, doubled here to stay in integers. For 600 rows,
    // fy = 1 gives 3 * 600 / 800 = 2, and row 2 covers 1.33 to 2, which holds 1.5.
    const int y = v.origin_y + (2 * fy + 1) * v.picture_height / (2 * kScreenHeight);
    for (int fx = 0; fx < kScreenWidth; ++fx) {
      const int x = v.origin_x + (2 * fx + 1) * v.picture_width / (2 * kScreenWidth);
      wrong_centres +=
          block[static_cast<size_t>(y) * c.width + x] != kMixable[frame.At(fx, fy) & 7];
    }
  }
  EXPECT_EQ(wrong_centres, 0);
}

TEST_P(SharpPictureTest, AChangedRectangleRedrawsExactlyThePixelsItReaches) {
  const SharpCase& c = GetParam();
  // The two frames differ at every pixel, so any pixel of the rectangle that is not redrawn keeps
  // a wrong colour number.
  const Frame before = PatternFrameOf(1), after = PatternFrameOf(2);
  std::vector<uint32_t> whole_after(static_cast<size_t>(c.width) * c.height, kUntouched);
  ScaleInto(after, kWholeScreen, kMixable,
            CentredView(whole_after.data(), c.width, c.width, c.height, Scaling::kSharp));
  for (const Rect r : {Rect{0, 368, 640, 16}, Rect{13, 7, 5, 3}, Rect{639, 399, 1, 1},
                       Rect{-5, -5, 10, 10}, Rect{600, 390, 100, 100}}) {
    SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) +
                 "x" + std::to_string(r.height));
    // The frame as it is after the change: `before` outside the rectangle, `after` inside.
    Frame changed = before;
    // Cut to the frame by hand, as the rectangles may start below 0 or end past the edge and would
    // index outside `pixels`.
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, kScreenHeight); ++y) {
      for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, kScreenWidth); ++x) {
        changed.pixels[static_cast<size_t>(y) * kScreenWidth + x] = after.At(x, y);
      }
    }
    std::vector<uint32_t> block(static_cast<size_t>(c.width) * c.height, kUntouched);
    const ScaledView v = CentredView(block.data(), c.width, c.width, c.height, Scaling::kSharp);
    ScaleInto(before, kWholeScreen, kMixable, v);
    const std::vector<uint32_t> shown_before = block;
    // Pixels that only partly lie under the rectangle must be redrawn as well: at 960 wide, a
    // rectangle from x = 13 starts at 19.5, and picture pixel 19 mixes frame pixels 12 and 13.
    // `changed` therefore has to hold the right neighbours outside the rectangle too.
    ScaleInto(changed, r, kMixable, v);
    std::vector<uint32_t> want(block.size(), kUntouched);
    ScaleInto(changed, kWholeScreen, kMixable,
              CentredView(want.data(), c.width, c.width, c.height, Scaling::kSharp));
    // Every pixel is as a whole redraw would make it, and those outside ViewRect were left alone.
    const Rect reach = ViewRect(v, r);
    int wrong = 0, touched_outside = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const size_t i = static_cast<size_t>(y) * c.width + x;
        wrong += block[i] != want[i];
        const bool inside =
            x >= reach.x && x < reach.x + reach.width && y >= reach.y && y < reach.y + reach.height;
        touched_outside += !inside && block[i] != shown_before[i];
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(touched_outside, 0);
  }
}

// Each name gives the size of the picture, not of the block. The last case is smaller than the
// screen and takes the early return in the first test.
INSTANTIATE_TEST_SUITE_P(Pictures, SharpPictureTest,
                         ::testing::Values(SharpCase{"laptop1228x768", 1366, 768},
                                           SharpCase{"fullHd1728x1080", 1920, 1080},
                                           SharpCase{"netbook960x600", 1024, 600},
                                           SharpCase{"twoAndAHalf1610x1006", 1610, 1010},
                                           SharpCase{"widthLimited1001x626", 1001, 777},
                                           SharpCase{"shrunk480x300", 500, 300}),
                         [](const ::testing::TestParamInfo<SharpCase>& info) {
                           return info.param.what;
                         });

// The picture is 1280x800 at (110, 50), so it ends before column 1390 and row 850. Nothing is
// drawn there, so it must still hold kUntouched, while the bars hold 7 as a plain pixel value, not
// a palette index.
TEST(FillBarsTest, FillsAroundThePictureOnly) {
  std::vector<uint32_t> block(1500 * 900, kUntouched);
  const ScaledView v = CentredView(block.data(), 1500, 1500, 900);
  FillBars(v, 7);
  int wrong = 0;
  for (int y = 0; y < 900; ++y) {
    for (int x = 0; x < 1500; ++x) {
      const bool picture = x >= 110 && x < 1390 && y >= 50 && y < 850;
      wrong += block[static_cast<size_t>(y) * 1500 + x] != (picture ? kUntouched : 7u);
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace aromatics
