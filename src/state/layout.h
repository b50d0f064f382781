// The screen's shared places: rectangles several routines draw in, and the normal screen state.
#pragma once

#include "display/machine.h"

namespace aromatics {

// A rectangle of the graphics plane by its corners, both included, as the program passes them.
struct Box {
  float x1, y1, x2, y2;
};

// The whole graphics plane, 640 × 400: the graphics window everywhere but around a partial
// clearing.
constexpr Box kWholeGraphicsPlane = {0, 0, 639, 399};
// The legend panel of the exercise screen (text rows 6..15 from column 45), where the
// explanation is shown.
constexpr Box kLegendPanel = {359, 95, 623, 255};
// The lower panel below it (rows 17..21 from column 45): the hint and the explanation's answers.
constexpr Box kLowerPanel = {359, 271, 623, 351};
// The rectangle the two ring images are captured from and pasted back to.
constexpr Box kRingImageArea = {5, 96, 352, 352};
// The part of the ring area the celebration clears before each image: from x 1, so the input
// boxes of positions 5 and 6 go while the screen's frame at x 0 stays.
constexpr Box kCelebrationWindow = {1, 96, 352, 352};

inline void SetViewport(Machine& m, const Box& box) {
  m.SetViewport(box.x1, box.y1, box.x2, box.y2);
}
inline void DrawBox(Machine& m, const Box& box, float colour) {
  m.DrawLine(box.x1, box.y1, box.x2, box.y2, colour, LineKind::kBox);
}
inline bool CaptureImage(Machine& m, const Box& box, ImageBuffer& buffer) {
  return m.CaptureImage(box.x1, box.y1, box.x2, box.y2, buffer);
}

// The normal state of the exercise: drawing goes to page 0, and page 0 is shown.
inline void SetNormalScreen(Machine& m) {
  m.SetScreen(screen::kMode640x400, 1, 0, screen::kShowPage0);
}

}  // namespace aromatics
