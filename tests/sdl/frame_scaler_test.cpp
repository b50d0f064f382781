// Palette conversion and scaling into a block of pixels, against a pixel-by-pixel reference.
#include "host/sdl/frame_scaler.h"

#include <gtest/gtest.h>

#include <vector>

namespace aromatics {
namespace {

// Draws a frame through ScaleInto at whole scales and compares the complete block, padding
// included, with a colour looked up separately for each pixel. Blocks start filled with
// kUntouched, which is not in kColours, so both missing and stray writes show up. CentredView
// supplies the scale and origin, which are also tested alone against fixed numbers, and FillBars
// is checked to write only around the picture.
constexpr uint32_t kUntouched = 0xDEADBEEF;
constexpr std::array<uint32_t, 8> kColours = {0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87};

// Repeats exactly from run to run, as the seed is fixed. The bytes are not limited to 0 to 7, so
// ScaleInto has to cope with larger colour numbers.
Frame NoisyFrame() {
  Frame f;
  uint32_t seed = 12345;
  for (auto& p : f.pixels) {
    seed = seed * 1103515245 + 12345;
    p = static_cast<uint8_t>((seed >> 16) & 0xFF);  // colour numbers above 7 use their low bits
  }
  return f;
}

// The rectangle is in frame pixels; the other sizes and the origin are in block pixels.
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
  std::vector<uint32_t> block(static_cast<size_t>(pitch) * c.height, kUntouched);
  ScaledView v = CentredView(block.data(), pitch, c.width, c.height);
  // A case with its own scale overrides the centred view, to try origins that are not centred and
  // cut a frame pixel at the block's edge: at scale 4 and origin -3, only the last column of frame
  // pixel 0 is visible.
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
      // -1 stands for left of the picture; dividing a small negative distance would round to 0 and
      // look like the first frame pixel.
      const int fx = x - v.origin_x >= 0 ? (x - v.origin_x) / v.scale : -1;
      const int fy = y - v.origin_y >= 0 ? (y - v.origin_y) / v.scale : -1;
      // A pixel is expected to change only if it is inside the row's width, the frame and the
      // rectangle at once.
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

// For 1500x900 the scale is the smaller of 1500 / 640 = 2 and 900 / 400 = 2, and the 220 and 100
// pixels left over are halved into the origin (110, 50). At 500x300 the scale stays 1 and the
// origin goes negative, showing the middle of the screen.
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

TEST(FillBarsTest, FillsAroundThePictureOnly) {
  std::vector<uint32_t> block(1500 * 900, kUntouched);
  const ScaledView v = CentredView(block.data(), 1500, 1500, 900);
  FillBars(v, 7);
  int wrong = 0;
  for (int y = 0; y < 900; ++y) {
    for (int x = 0; x < 1500; ++x) {
      // Twice 640x400 placed at (110, 50) ends at column 1390 and row 850, both exclusive.
      const bool picture = x >= 110 && x < 1390 && y >= 50 && y < 850;
      wrong += block[static_cast<size_t>(y) * 1500 + x] != (picture ? kUntouched : 7u);
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace aromatics
