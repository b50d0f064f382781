// Palette conversion and scaling of the machine's frame straight into 32-bit pixels: whole scales
// pixel for pixel, other sizes by the sharp method.
#pragma once

#include <array>
#include <cstdint>

#include "display/frame.h"
#include "host/scaling/picture_fit.h"

namespace aromatics {

// A block of 32-bit pixels the screen is shown in (a window surface, a locked texture), with
// 8 bits per colour channel whatever their order.
//
// At a whole scale the frame's pixel (x, y) covers the `scale` × `scale` square whose top-left
// corner is at (origin_x + x * scale, origin_y + y * scale). Origins may be negative, and the frame
// may reach past the block's edges: only what lies inside the block is written.
//
// A sharp picture (`picture_width` × `picture_height`, not a whole multiple of the screen) is
// the frame scaled up by nearest neighbour without limit and then averaged down to the picture's
// pixels: a picture pixel inside one frame pixel has its colour, and a picture pixel
// that a frame pixel's edge crosses is the mix of the two, weighted by how much of it each covers.
// The one exception keeps every frame pixel visible: a picture pixel that holds a frame pixel's
// centre always has that pixel's colour. Read at the centre of each frame pixel, a picture at least
// the screen's size is the frame exactly; no edge is blurred over more than one picture pixel.
// (A picture smaller than the screen shows, in each pixel, the first frame pixel whose centre it
// holds.)
struct ScaledView {
  uint32_t* pixels = nullptr;
  int pitch_pixels = 0;  // from one row of `pixels` to the next
  int width = 0, height = 0;
  int scale = 1;
  int origin_x = 0, origin_y = 0;
  int picture_width = 0, picture_height = 0;  // 0: kScreenWidth * scale × kScreenHeight * scale
};

// The picture FitPicture gives a block of `width` × `height`, there.
ScaledView CentredView(uint32_t* pixels, int pitch_pixels, int width, int height,
                       Scaling scaling = Scaling::kWhole);

// Whether the view's picture is a sharp one rather than a whole scale.
bool IsSharp(const ScaledView& view);

// The part of the block that the frame's rectangle `r` covers, clipped to the block.
Rect ViewRect(const ScaledView& view, Rect r);

// Writes the frame's rectangle `r` into the view, each pixel in colours[pixel & 7].
void ScaleInto(const Frame& frame, Rect r, const std::array<uint32_t, 8>& colours,
               const ScaledView& view);

// Fills the parts of the block that the frame does not cover (the letterbox bars) with `colour`.
void FillBars(const ScaledView& view, uint32_t colour);

}  // namespace aromatics
