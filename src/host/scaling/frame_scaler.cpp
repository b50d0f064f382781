// Fitting the frame's picture to its block, the rectangles it covers there and the letterbox bars;
// the conversion itself is the whole-scale or the sharp method's.
#include "host/scaling/frame_scaler.h"

#include <algorithm>

#include "host/scaling/frame_scaler_internal.h"

namespace aromatics {

// Works on edges, not sizes, so cutting the left side also shortens the width: x = -5 with width
// 10 becomes x = 0 with width 5. A rectangle wholly outside gets a zero width or height, never a
// negative one.
Rect ClipRectToScreen(Rect r) {
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + r.width, kScreenWidth),
            y1 = std::min(r.y + r.height, kScreenHeight);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

namespace {

// The picture pixels [first, last) that frame pixels [begin, end) reach into.
void SharpSpan(int begin, int end, int frame_size, int picture_size, int& first, int& last) {
  // Rounds the start down and the end up, so that picture pixels mixed from two frame pixels are
  // included. With 4 frame pixels on 6, frame pixel [1, 2) covers 1.5 to 3 and gives [1, 3). The
  // products are 64-bit to keep them from overflowing.
  first = static_cast<int>(int64_t{begin} * picture_size / frame_size);
  last = static_cast<int>((int64_t{end} * picture_size + frame_size - 1) / frame_size);
}

}  // namespace

ScaledView CentredView(uint32_t* pixels, int pitch_pixels, int width, int height, Scaling scaling) {
  const PictureFit fit = FitPicture(width, height, scaling);
  ScaledView v;
  v.pixels = pixels;
  v.pitch_pixels = pitch_pixels;
  v.width = width;
  v.height = height;
  // A sharp fit has `whole` 0, which is no usable scale.
  v.scale = fit.Sharp() ? 1 : fit.whole;
  if (fit.Sharp()) {
    v.picture_width = fit.width;
    v.picture_height = fit.height;
  }
  v.origin_x = fit.x;
  v.origin_y = fit.y;
  return v;
}

bool IsSharp(const ScaledView& v) {
  // Width 0 is how CentredView leaves a whole-scale view.
  return v.picture_width > 0 &&
         (v.picture_width != kScreenWidth * v.scale || v.picture_height != kScreenHeight * v.scale);
}

Rect ViewRect(const ScaledView& v, Rect r) {
  r = ClipRectToScreen(r);
  int x0, y0, x1, y1;
  if (IsSharp(v)) {
    SharpSpan(r.x, r.x + r.width, kScreenWidth, v.picture_width, x0, x1);
    SharpSpan(r.y, r.y + r.height, kScreenHeight, v.picture_height, y0, y1);
  } else {
    x0 = r.x * v.scale;
    x1 = (r.x + r.width) * v.scale;
    y0 = r.y * v.scale;
    y1 = (r.y + r.height) * v.scale;
  }
  // Moves from picture to block coordinates; a negative origin is cut off here.
  x0 = std::max(0, v.origin_x + x0);
  y0 = std::max(0, v.origin_y + y0);
  x1 = std::min(v.width, v.origin_x + x1);
  y1 = std::min(v.height, v.origin_y + y1);
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

void ScaleInto(const Frame& frame, Rect r, const std::array<uint32_t, 8>& palette,
               const ScaledView& v) {
  // The same test as in ViewRect, so the pixels written and the rectangle reported follow one
  // method.
  if (IsSharp(v)) {
    SharpScaleInto(frame, r, palette, v);
  } else {
    WholeScaleInto(frame, r, palette, v);
  }
}

void FillBars(const ScaledView& v, uint32_t colour) {
  const Rect in = ViewRect(v, kWholeScreen);
  for (int y = 0; y < v.height; ++y) {
    uint32_t* row = v.pixels + static_cast<size_t>(y) * v.pitch_pixels;
    if (y < in.y || y >= in.y + in.height || in.width == 0) {
      std::fill(row, row + v.width, colour);
    } else {
      std::fill(row, row + in.x, colour);
      std::fill(row + in.x + in.width, row + v.width, colour);
    }
  }
}

}  // namespace aromatics
