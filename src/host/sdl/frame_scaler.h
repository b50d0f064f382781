// Palette conversion and whole-number scaling of the machine's frame straight into 32-bit pixels.
#pragma once

#include <array>
#include <cstdint>

#include "display/frame.h"

namespace aromatics {

// A block of 32-bit pixels the screen is shown in (a window surface, a locked texture): the frame's
// pixel (x, y) covers the `scale` × `scale` square whose top-left corner is at
// (origin_x + x * scale, origin_y + y * scale). Origins may be negative, and the frame may reach
// past the block's edges: only what lies inside the block is written.
struct ScaledView {
  uint32_t* pixels = nullptr;
  int pitch_pixels = 0;  // from one row of `pixels` to the next
  int width = 0, height = 0;
  int scale = 1;
  int origin_x = 0, origin_y = 0;
};

// The largest whole-number scale at which the screen fits `width` × `height` (at least 1), and
// the origin that centres it there.
ScaledView CentredView(uint32_t* pixels, int pitch_pixels, int width, int height);

// The part of the block that the frame's rectangle `r` covers, clipped to the block.
Rect ViewRect(const ScaledView& view, Rect r);

// Writes the frame's rectangle `r` into the view, each pixel in colours[pixel & 7].
void ScaleInto(const Frame& frame, Rect r, const std::array<uint32_t, 8>& colours,
               const ScaledView& view);

// Fills the parts of the block that the frame does not cover (the letterbox bars) with `colour`.
void FillBars(const ScaledView& view, uint32_t colour);

}  // namespace aromatics
