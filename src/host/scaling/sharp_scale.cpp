// Sharp conversion: each picture pixel from the frame pixels and weights behind its column and row.
#include <cstring>
#include <vector>

#include "host/scaling/frame_scaler_internal.h"

namespace aromatics {
namespace {

// Behind one column (or row) of a sharp picture: the frame pixel it shows, or the two it mixes
// with `weight` 256ths of the second.
struct Tap {
  int first = 0, second = 0, weight = 0;
};

// The tap of picture pixel `d` when `frame_size` pixels become `picture_size`. Lengths
// are counted in 1 / (2 × frame_size × picture_size) of a frame pixel, where everything is whole:
// picture pixel d covers [2·d·F, 2·(d+1)·F), frame pixel x covers [2·x·P, 2·(x+1)·P) and has its
// centre at (2·x+1)·P.
Tap SharpTap(int d, int frame_size, int picture_size) {
  const int64_t f = frame_size, p = picture_size;
  const int64_t begin = 2 * d * f, end = begin + 2 * f;
  const int x = static_cast<int>(d * f / p);
  const int64_t centre = (2 * x + 1) * p, edge = 2 * (x + 1) * p;
  if ((begin <= centre && centre < end) || end <= edge) return {x, x, 0};
  if (centre + 2 * p < end) return {x + 1, x + 1, 0};  // holds the next pixel's centre
  const int weight = static_cast<int>(((end - edge) * 256 + f) / (2 * f));
  if (weight <= 0) return {x, x, 0};
  if (weight >= 256) return {x + 1, x + 1, 0};
  return {x, x + 1, weight};
}

// `a` and `b` mixed channel by channel, `weight` 256ths of `b`.
uint32_t Mix(uint32_t a, uint32_t b, int weight) {
  const uint32_t wb = static_cast<uint32_t>(weight), wa = 256 - wb;
  const uint32_t odd = (((a & 0xFF00FFu) * wa + (b & 0xFF00FFu) * wb + 0x800080u) >> 8) & 0xFF00FFu;
  const uint32_t even =
      (((a >> 8) & 0xFF00FFu) * wa + ((b >> 8) & 0xFF00FFu) * wb + 0x800080u) & 0xFF00FF00u;
  return odd | even;
}

// The pixels `out` of a sharp picture, computed from the whole frame.
void SharpInto(const Frame& frame, const uint32_t (&colours)[8], const ScaledView& v, Rect out) {
  std::vector<Tap> columns(static_cast<size_t>(out.width));
  for (int i = 0; i < out.width; ++i) {
    columns[i] = SharpTap(out.x + i - v.origin_x, kScreenWidth, v.picture_width);
  }
  Tap previous{-1, -1, 0};
  const uint32_t* previous_row = nullptr;
  for (int y = out.y; y < out.y + out.height; ++y) {
    uint32_t* row = v.pixels + static_cast<size_t>(y) * v.pitch_pixels + out.x;
    const Tap t = SharpTap(y - v.origin_y, kScreenHeight, v.picture_height);
    if (previous_row && t.weight == 0 && previous.weight == 0 && t.first == previous.first) {
      std::memcpy(row, previous_row, sizeof(uint32_t) * out.width);  // the same frame row again
      previous_row = row;
      continue;
    }
    const uint8_t* top = frame.pixels.data() + static_cast<size_t>(t.first) * kScreenWidth;
    const uint8_t* bottom = frame.pixels.data() + static_cast<size_t>(t.second) * kScreenWidth;
    for (int i = 0; i < out.width; ++i) {
      const Tap& c = columns[i];
      uint32_t upper = colours[top[c.first] & 7];
      if (c.weight) upper = Mix(upper, colours[top[c.second] & 7], c.weight);
      if (t.weight) {
        uint32_t lower = colours[bottom[c.first] & 7];
        if (c.weight) lower = Mix(lower, colours[bottom[c.second] & 7], c.weight);
        upper = Mix(upper, lower, t.weight);
      }
      row[i] = upper;
    }
    previous = t;
    previous_row = row;
  }
}

}  // namespace

void SharpScaleInto(const Frame& frame, Rect r, const std::array<uint32_t, 8>& palette,
                    const ScaledView& v) {
  const Rect src = ClipRectToScreen(r);
  if (src.width == 0 || src.height == 0) return;
  // A local table: nothing the loops store can alias it.
  uint32_t colours[8];
  for (int i = 0; i < 8; ++i) colours[i] = palette[i];
  const Rect out = ViewRect(v, src);
  if (out.width > 0 && out.height > 0) SharpInto(frame, colours, v, out);
}

}  // namespace aromatics
