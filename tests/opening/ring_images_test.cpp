// The two saved ring images: drawn and captured out of sight, holding the bare ring only.
#include <gtest/gtest.h>

#include <algorithm>

#include "exercise/exercise.h"
#include "opening/opening.h"
#include "support/scenario.h"

namespace aromatics::testing {
namespace {

struct ImageCase {
  const char* name;
  int orientation;
  int colour;
  std::vector<std::pair<int, int>> vertices;
};

TEST(RingImages, EachImageHoldsTheBareRingOnly) {
  const ImageCase cases[] = {
      {"B1", 1, 6, {{174, 144}, {243, 184}, {243, 264}, {174, 304}, {105, 264}, {105, 184}}},
      {"B2", 2, 4, {{214, 155}, {254, 224}, {214, 293}, {134, 293}, {94, 224}, {134, 155}}},
  };
  for (const ImageCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario sc;
    Machine& m = sc.machine;
    State s;
    // As start-up leaves it: page 1 active, nothing shown; page 0 holds something of its own.
    m.SetScreen(3, 1, 0, 0);
    m.DrawLine(0, 0, 639, 399, 3, LineKind::kFilledBox);
    m.SetScreen(3, 1, 1, 0);
    CaptureRingImages(s, m);
    EXPECT_EQ(m.ActivePage(), 1);
    EXPECT_EQ(m.DisplayValue(), 0);
    EXPECT_EQ(m.PixelAt(0, 320, 200), 3) << "page 0 untouched";
    EXPECT_EQ(s.opening.B1.size(), kRingImageWords);
    EXPECT_EQ(s.opening.B2.size(), kRingImageWords);

    // Pasted onto a cleared page 0 ...
    m.SetScreen(3, 1, 0, 1);
    m.ClearScreen(ClearMode::kGraphics);
    m.PasteImage(5, 96, c.orientation == 1 ? s.opening.B1 : s.opening.B2, PasteMode::kXor);
    // ... it equals the ring drawn directly on a cleared page 1.
    m.SetScreen(3, 1, 1, 0);
    m.ClearScreen(ClearMode::kGraphics);
    s.ring.CCC = static_cast<float>(c.colour);
    s.ring.DP = static_cast<float>(c.orientation);
    RingGeometry(s, c.orientation);
    DrawRing(s, m);
    EXPECT_TRUE(m.Page(0) == m.Page(1));
    for (const auto& [x, y] : c.vertices) EXPECT_EQ(m.PixelAt(0, x, y), c.colour) << x << "," << y;
    const GraphicsPage& p = m.Page(0);
    EXPECT_EQ(std::count(p.begin(), p.end(), 0) +
                  std::count(p.begin(), p.end(), static_cast<uint8_t>(c.colour)),
              static_cast<long>(p.size()));
  }
}

}  // namespace
}  // namespace aromatics::testing
