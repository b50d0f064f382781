// Palette conversion and scaling of the machine's frame straight into 32-bit pixels: whole scales
// pixel for pixel, other sizes by the sharp method.
#pragma once

#include <array>
#include <cstdint>

#include "display/frame.h"

namespace aromatics {

// A block of 32-bit pixels the screen is shown in (a window surface, a locked texture), with
// 8 bits per colour channel whatever their order.
//
// At a whole scale the frame's pixel (x, y) covers the `scale` × `scale` square whose top-left
// corner is at (origin_x + x * scale, origin_y + y * scale). Origins may be negative, and the frame
// may reach past the block's edges: only what lies inside the block is written.
//
// A sharp picture (`picture_width` × `picture_height` larger than the screen, not a whole
// multiple) is the frame scaled up by nearest neighbour without limit and then averaged down to
// the picture's pixels: a picture pixel inside one frame pixel has its colour, and a picture pixel
// that a frame pixel's edge crosses is the mix of the two, weighted by how much of it each covers.
// The one exception keeps every frame pixel visible: a picture pixel that holds a frame pixel's
// centre always has that pixel's colour. Read at the centre of each frame pixel, the picture is
// the frame exactly; no edge is blurred over more than one picture pixel.
struct ScaledView {
  uint32_t* pixels = nullptr;
  int pitch_pixels = 0;  // from one row of `pixels` to the next
  int width = 0, height = 0;
  int scale = 1;
  int origin_x = 0, origin_y = 0;
  int picture_width = 0, picture_height = 0;  // 0: kScreenWidth * scale × kScreenHeight * scale
};

// How a picture is fitted to its block.
enum class Scaling {
  kWhole,  // the largest whole scale that fits, always
  kSharp,  // a whole scale unless it leaves more than a fifth of the width or the height
           // empty; then the largest sharp picture of the screen's shape that fits
};

// The picture that fits `width` × `height` (a whole scale of at least 1 when the block is smaller
// than the screen), centred there.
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
