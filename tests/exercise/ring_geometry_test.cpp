// Ring geometry: vertices, inner-line ends and slot layout after rounding, and the drawn pixels.
#include <gtest/gtest.h>

#include <utility>

#include "display/text.h"
#include "exercise/exercise.h"
#include "exercise/exercise_internal.h"
#include "exercise_fixture.h"

namespace aromatics::testing {
namespace {

using Point = std::pair<int, int>;

// Brings computed coordinates to whole pixels, so that they can be compared with the tables below.
Point Rounded(float x, float y) {
  return {RoundToInt(x), RoundToInt(y)};
}

// One ring with its expected pixels. The arrays count from 0 while the ring state counts from 1,
// so vertex[0] belongs to X[o][1].
struct RingCase {
  const char* name;
  // The code bears these out as centre-to-vertex distance, centre, and the distance of an inner
  // end from its vertex.
  float hen, xcen, ycen, pz;
  int orientation;
  Point vertex[6];
  Point inner[6];
};

// Each inner end lies pz along the edge next to its vertex, which gives inner lines beside edges
// 2–3, 4–5 and 6–1. In the first ring vertex 2 is at x = 174 + 80 · sin 60° ≈ 243, and its inner
// end, 12 back towards vertex 1, is at about (233, 178).
const RingCase kRings[] = {
    {"exercise, orientation 1",
     80,
     174,
     224,
     12,
     1,
     {{174, 144}, {243, 184}, {243, 264}, {174, 304}, {105, 264}, {105, 184}},
     {{184, 150}, {233, 178}, {233, 270}, {184, 298}, {105, 252}, {105, 196}}},
    {"exercise, orientation 2",
     80,
     174,
     224,
     12,
     2,
     {{214, 155}, {254, 224}, {214, 293}, {134, 293}, {94, 224}, {134, 155}},
     {{220, 165}, {248, 214}, {202, 293}, {146, 293}, {100, 214}, {128, 165}}},
    {"opening, orientation 1",
     115,
     203,
     224,
     20,
     1,
     {{203, 109}, {303, 167}, {303, 281}, {203, 339}, {103, 281}, {103, 167}},
     {{220, 119}, {285, 157}, {285, 291}, {220, 329}, {103, 261}, {103, 187}}},
    {"opening, orientation 2",
     115,
     203,
     224,
     20,
     2,
     {{261, 124}, {318, 224}, {261, 324}, {145, 324}, {88, 224}, {145, 124}},
     {{271, 142}, {308, 207}, {241, 324}, {165, 324}, {98, 207}, {135, 142}}},
};

class RingTest : public ::testing::TestWithParam<RingCase> {
 protected:
  // The size and centre must be stored before the call, because RingGeometry takes them from the
  // ring state and gets only the orientation as an argument.
  void Compute() {
    const RingCase& c = GetParam();
    f.s.ring.HEN = c.hen, f.s.ring.XCEN = c.xcen, f.s.ring.YCEN = c.ycen, f.s.ring.PZ = c.pz;
    RingGeometry(f.s, c.orientation);
  }
  ExerciseFixture f;
};

TEST_P(RingTest, VerticesAndInnerLineEndsRoundToTheTable) {
  const RingCase& c = GetParam();
  Compute();
  // Results are kept per orientation, so the first index is 1 or 2.
  const size_t o = static_cast<size_t>(c.orientation);
  EXPECT_EQ(f.s.ring.KAKU, c.orientation == 1 ? 6 : 3);
  for (size_t i = 1; i <= 6; ++i) {
    EXPECT_EQ(Rounded(f.s.ring.X[o][i], f.s.ring.Y[o][i]), c.vertex[i - 1]) << "vertex " << i;
    EXPECT_EQ(Rounded(f.s.ring.PX[o][i], f.s.ring.PY[o][i]), c.inner[i - 1]) << "inner end " << i;
  }
}

TEST_P(RingTest, DrawnRingCarriesEveryVertexAndInnerEndInItsColour) {
  const RingCase& c = GetParam();
  Compute();
  // DP selects which computed orientation is drawn, so it has to match the one passed to
  // RingGeometry in Compute.
  f.s.ring.DP = static_cast<float>(c.orientation);
  f.s.ring.CCC = 5;
  f.m.SetScreen(3, 1, 0, 1);
  DrawRing(f.s, f.m);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(f.Pixel(c.vertex[i].first, c.vertex[i].second), 5) << "vertex " << i + 1;
    EXPECT_EQ(f.Pixel(c.inner[i].first, c.inner[i].second), 5) << "inner end " << i + 1;
  }
  // Nothing at the centre, and no other colour anywhere.
  EXPECT_EQ(f.Pixel(RoundToInt(c.xcen), RoundToInt(c.ycen)), 0);
  // ASSERT leaves the test at the first stray pixel instead of reporting every one on the page.
  for (uint8_t p : f.m.Page(0)) ASSERT_TRUE(p == 0 || p == 5);
}

// Four rings through two parameterised tests make eight test runs.
INSTANTIATE_TEST_SUITE_P(AllDrawings, RingTest, ::testing::ValuesIn(kRings));

TEST(RingGeometry, LeavesTheOtherOrientationUntouched) {
  ExerciseFixture f;
  f.s.ring.HEN = 80, f.s.ring.XCEN = 174, f.s.ring.YCEN = 224, f.s.ring.PZ = 12;
  RingGeometry(f.s, 2);
  // A copy, not a reference; otherwise the later comparison would hold whatever the second call
  // did.
  const auto before = f.s.ring.X[2];
  f.s.ring.HEN = 115, f.s.ring.XCEN = 203, f.s.ring.PZ = 20;
  RingGeometry(f.s, 1);
  EXPECT_EQ(f.s.ring.X[2], before);
  // KAKU is not kept per orientation: it follows the latest call, here orientation 1.
  EXPECT_EQ(f.s.ring.KAKU, 6);
}

TEST(RingGeometry, TopAndBottomVerticesAreExact) {
  ExerciseFixture f;
  f.s.ring.HEN = 80, f.s.ring.XCEN = 174, f.s.ring.YCEN = 224, f.s.ring.PZ = 12;
  RingGeometry(f.s, 1);
  // Exact float comparison is intended: these vertices are the centre plus or minus the full 80,
  // 224 - 80 = 144 and 224 + 80 = 304, with no visible trace of the shortened PI.
  EXPECT_EQ(f.s.ring.X[1][1], 174.0f);
  EXPECT_EQ(f.s.ring.Y[1][1], 144.0f);
  EXPECT_EQ(f.s.ring.X[1][4], 174.0f);
  EXPECT_EQ(f.s.ring.Y[1][4], 304.0f);
  // With PI = 3.1415 the slanted vertices fall just off the true hexagon.
  EXPECT_NEAR(f.s.ring.X[1][2], 243.283f, 0.001f);
  EXPECT_NEAR(f.s.ring.X[1][5], 104.717f, 0.001f);
  EXPECT_NEAR(f.s.ring.PX[1][2], 232.890f, 0.001f);
}

// Pixel columns and rows where the rounding of PI = 3.1415 decides.
TEST(RingGeometry, OpeningRingVerticesFallOnTheShortSide) {
  ExerciseFixture f;
  // With HEN 115 half the radius is 57.5, so a true hexagon would have vertices exactly on a half
  // pixel: 224 + 57.5 = 281.5 and 203 - 57.5 = 145.5. The shortened PI puts both just below the
  // half, and they round to 281 and 145.
  f.s.ring.HEN = 115, f.s.ring.XCEN = 203, f.s.ring.YCEN = 224, f.s.ring.PZ = 20;
  f.m.SetScreen(3, 1, 0, 1);
  RingGeometry(f.s, 1);
  f.s.ring.DP = 1, f.s.ring.CCC = 6;
  DrawRing(f.s, f.m);
  // Edge 2–3 runs straight down x = 303 and stops at y 281.
  EXPECT_EQ(f.Pixel(303, 281), 6);
  EXPECT_EQ(f.Pixel(303, 282), 0);

  // The first ring is removed so that the empty pixel expected at (144, 324) is judged on the
  // second drawing alone.
  f.m.ClearScreen(ClearMode::kGraphics);
  RingGeometry(f.s, 2);
  f.s.ring.DP = 2, f.s.ring.CCC = 4;
  DrawRing(f.s, f.m);
  // The bottom edge 3–4 runs along y = 324 and stops at x 145.
  EXPECT_EQ(f.Pixel(145, 324), 4);
  EXPECT_EQ(f.Pixel(144, 324), 0);
}

TEST(RingGeometry, ExerciseInnerLineP2P3IsLongerThanItsEdge) {
  ExerciseFixture f;
  f.s.ring.HEN = 80, f.s.ring.XCEN = 174, f.s.ring.YCEN = 224, f.s.ring.PZ = 12;
  f.m.SetScreen(3, 1, 0, 1);
  RingGeometry(f.s, 1);
  f.s.ring.DP = 1, f.s.ring.CCC = 6;
  DrawRing(f.s, f.m);
  // The ends lie on the neighbouring edges, 12 from vertices 2 and 3, so the line reaches 12 · cos
  // 60° = 6 pixels past the edge at both ends: 184 - 6 = 178 and 264 + 6 = 270.
  for (int y = 178; y <= 270; ++y) EXPECT_EQ(f.Pixel(233, y), 6) << "y " << y;
  EXPECT_EQ(f.Pixel(233, 177), 0);
  EXPECT_EQ(f.Pixel(233, 271), 0);
  // The edge it doubles: x = 243 from y 184 to 264.
  EXPECT_EQ(f.Pixel(243, 184), 6);
  EXPECT_EQ(f.Pixel(243, 264), 6);
  EXPECT_EQ(f.Pixel(243, 183), 0);
  EXPECT_EQ(f.Pixel(243, 265), 0);
}

// Expected layout of one substituent position: the outer end of its stub, its box in pixels and
// the text cell where its formula is anchored.
struct SlotCase {
  int position;
  Point stub_end;
  int left, top, right, bottom;
  int column, row;
};

// Stubs run 8 pixels outwards, upright at positions 1 and 4 and level at the others. Boxes are 94
// by 32 and touch the stub end: at position 2 from x = 243 + 8 = 251 to 345, and 16 either side of
// y = 184. Positions 5 and 6 extend to the left, so their column 11 is the right end of the field.
const SlotCase kSlots[] = {
    {1, {174, 136}, 164, 104, 258, 136, 21, 7},  {2, {251, 184}, 251, 168, 345, 200, 32, 11},
    {3, {251, 264}, 251, 248, 345, 280, 32, 16}, {4, {174, 312}, 164, 312, 258, 344, 21, 20},
    {5, {97, 264}, 3, 248, 97, 280, 11, 16},     {6, {97, 184}, 3, 168, 97, 200, 11, 11},
};

TEST(SlotGeometry, StubsBoxesAndTextAnchorsOfTheExerciseRing) {
  ExerciseFixture f;
  f.s.ring.HEN = 80, f.s.ring.XCEN = 174, f.s.ring.YCEN = 224, f.s.ring.PZ = 12;
  // Must come before SlotGeometry and with orientation 1, whose vertices are the starting points
  // of the stubs.
  RingGeometry(f.s, 1);
  SlotGeometry(f.s);
  const RingState& r = f.s.ring;
  for (const SlotCase& c : kSlots) {
    const size_t p = static_cast<size_t>(c.position);
    SCOPED_TRACE(c.position);
    // Compared without rounding, since a stub starts at the very vertex value, not at its pixel.
    EXPECT_EQ(r.KX1[p], r.X[1][p]);
    EXPECT_EQ(r.KY1[p], r.Y[1][p]);
    EXPECT_EQ(Rounded(r.KX2[p], r.KY2[p]), c.stub_end);
    EXPECT_EQ(RoundToInt(r.WX1[p]), c.left);
    EXPECT_EQ(RoundToInt(r.WY1[p]), c.top);
    EXPECT_EQ(RoundToInt(r.WX2[p]), c.right);
    EXPECT_EQ(RoundToInt(r.WY2[p]), c.bottom);
    EXPECT_EQ(r.MX[p], c.column);
    EXPECT_EQ(r.MY[p], c.row);
  }
}

}  // namespace
}  // namespace aromatics::testing
