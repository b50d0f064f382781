// Ring geometry (vertices, inner double-bond lines) for both orientations, DrawRing, SlotGeometry.
#include <cmath>

#include "exercise/exercise.h"
#include "exercise/exercise_internal.h"

namespace aromatics {

namespace {

// A direction component as the tables give it: exactly 0, ±1, ±c or ±s, where c = cos a and
// s = sin a with a = PI / KAKU.
enum Comp { kZero, kOne, kMinusOne, kC, kMinusC, kS, kMinusS };

struct VertexDirections {
  Comp bx, by, nx, ny;
};

// Orientation 1: vertex 1 on top. Orientation 2: flat top, vertex 1 upper right.
// The double bonds are the edges 2–3, 4–5 and 6–1; N(i) points along the other edge of vertex i.
constexpr VertexDirections kOrientation1[6] = {
    {kZero, kMinusOne, kC, kS},       // 1 top
    {kC, kMinusS, kMinusC, kMinusS},  // 2 upper right
    {kC, kS, kMinusC, kS},            // 3 lower right
    {kZero, kOne, kC, kMinusS},       // 4 bottom
    {kMinusC, kS, kZero, kMinusOne},  // 5 lower left
    {kMinusC, kMinusS, kZero, kOne},  // 6 upper left
};
constexpr VertexDirections kOrientation2[6] = {
    {kC, kMinusS, kC, kS},            // 1 upper right
    {kOne, kZero, kMinusC, kMinusS},  // 2 right
    {kC, kS, kMinusOne, kZero},       // 3 lower right
    {kMinusC, kS, kOne, kZero},       // 4 lower left
    {kMinusOne, kZero, kC, kMinusS},  // 5 left
    {kMinusC, kMinusS, kMinusC, kS},  // 6 upper left
};

float Value(Comp comp, float c, float s) {
  switch (comp) {
    case kZero:
      return 0.0f;
    case kOne:
      return 1.0f;
    case kMinusOne:
      return -1.0f;
    case kC:
      return c;
    case kMinusC:
      return -c;
    case kS:
      return s;
    case kMinusS:
      return -s;
  }
  return 0.0f;
}

}  // namespace

void RingGeometry(State& s, int orientation) {
  RingState& r = s.ring;
  r.KAKU = orientation == 1 ? 6.0f : 3.0f;
  const float a = r.PI / r.KAKU;
  const float c = std::cos(a);
  const float sn = std::sin(a);
  const VertexDirections* table = orientation == 1 ? kOrientation1 : kOrientation2;
  const size_t o = static_cast<size_t>(orientation);

  for (size_t i = 1; i <= 6; ++i) {
    const VertexDirections& d = table[i - 1];
    r.BX[o][i] = Value(d.bx, c, sn);
    r.BY[o][i] = Value(d.by, c, sn);
    r.NX[o][i] = Value(d.nx, c, sn);
    r.NY[o][i] = Value(d.ny, c, sn);
  }
  // Single precision throughout, each product rounded before the sum.
  for (size_t i = 1; i <= 6; ++i) {
    const float hx = r.HEN * r.BX[o][i];
    const float hy = r.HEN * r.BY[o][i];
    r.X[o][i] = r.XCEN + hx;
    r.Y[o][i] = r.YCEN + hy;
    const float px = r.PZ * r.NX[o][i];
    const float py = r.PZ * r.NY[o][i];
    r.PX[o][i] = r.X[o][i] + px;
    r.PY[o][i] = r.Y[o][i] + py;
  }
}

void DrawRing(State& s, Machine& m) {
  RingState& r = s.ring;
  const size_t o = exercise_detail::Index(r.DP);
  for (size_t i = 1; i <= 5; ++i) {
    m.DrawLine(r.X[o][i], r.Y[o][i], r.X[o][i + 1], r.Y[o][i + 1], r.CCC, LineKind::kLine);
  }
  m.DrawLine(r.X[o][6], r.Y[o][6], r.X[o][1], r.Y[o][1], r.CCC, LineKind::kLine);
  m.DrawLine(r.PX[o][2], r.PY[o][2], r.PX[o][3], r.PY[o][3], r.CCC, LineKind::kLine);
  m.DrawLine(r.PX[o][4], r.PY[o][4], r.PX[o][5], r.PY[o][5], r.CCC, LineKind::kLine);
  m.DrawLine(r.PX[o][6], r.PY[o][6], r.PX[o][1], r.PY[o][1], r.CCC, LineKind::kLine);
}

void SlotGeometry(State& s) {
  RingState& r = s.ring;
  // Stubs start at the vertices and point outwards.
  for (size_t i = 1; i <= 6; ++i) {
    r.KX1[i] = r.X[1][i];
    r.KY1[i] = r.Y[1][i];
  }
  r.KX2[1] = r.KX1[1];
  r.KY2[1] = r.KY1[1] - r.LLL;
  r.KX2[2] = r.KX1[2] + r.LLL;
  r.KY2[2] = r.KY1[2];
  r.KX2[3] = r.KX1[3] + r.LLL;
  r.KY2[3] = r.KY1[3];
  r.KX2[4] = r.KX1[4];
  r.KY2[4] = r.KY1[4] + r.LLL;
  r.KX2[5] = r.KX1[5] - r.LLL;
  r.KY2[5] = r.KY1[5];
  r.KX2[6] = r.KX1[6] - r.LLL;
  r.KY2[6] = r.KY1[6];

  // Text anchors: first column of the field (positions 1..4) or its last column (5 and 6).
  r.MX[1] = 21, r.MY[1] = 7;
  r.MX[2] = 32, r.MY[2] = 11;
  r.MX[3] = 32, r.MY[3] = 16;
  r.MX[4] = 21, r.MY[4] = 20;
  r.MX[5] = 11, r.MY[5] = 16;
  r.MX[6] = 11, r.MY[6] = 11;

  // Input boxes, in position order: later ones copy earlier ones.
  r.WX1[1] = r.KX2[1] - 10;
  r.WX2[1] = r.WX1[1] + r.WL;
  r.WY1[1] = r.KY2[1] - r.WH;
  r.WY2[1] = r.KY2[1];

  r.WX1[2] = r.KX2[2];
  r.WX2[2] = r.WX1[2] + r.WL;
  r.WY1[2] = r.KY2[2] - r.WH / 2;
  r.WY2[2] = r.WY1[2] + r.WH;

  r.WX1[3] = r.WX1[2];
  r.WX2[3] = r.WX2[2];
  r.WY1[3] = r.KY2[3] - r.WH / 2;
  r.WY2[3] = r.WY1[3] + r.WH;

  r.WX1[4] = r.WX1[1];
  r.WX2[4] = r.WX2[1];
  r.WY1[4] = r.KY2[4];
  r.WY2[4] = r.WY1[4] + r.WH;

  r.WX1[5] = r.KX2[5] - r.WL;
  r.WX2[5] = r.KX2[5];
  r.WY1[5] = r.WY1[3];
  r.WY2[5] = r.WY2[3];

  r.WX1[6] = r.WX1[5];
  r.WX2[6] = r.WX2[5];
  r.WY1[6] = r.WY1[2];
  r.WY2[6] = r.WY2[2];
}

}  // namespace aromatics
