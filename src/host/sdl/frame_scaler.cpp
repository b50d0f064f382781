// Palette conversion and scaling into 32-bit pixels: whole scales eight source pixels at a time,
// sharp pictures from a table of the frame pixels and weights behind each picture column and row.
#include "host/sdl/frame_scaler.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace aromatics {
namespace {

// Two 32-bit pixels are stored as one 64-bit word, the left one in its low half.
static_assert(std::endian::native == std::endian::little);

int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int CeilDiv(int a, int b) {
  return -FloorDiv(-a, b);
}

// Works out where the 640 × 400 frame lands in a block of pixels. CentredView chooses the
// picture's size and origin once; ViewRect, ScaleInto and FillBars then read that view. ViewRect
// and ScaleInto both branch on IsSharp, so the rectangle reported and the method that draws it
// agree on the kind of picture. A rectangle wholly off the screen clips to zero width or height,
// never a negative one.
Rect ClipRectToScreen(Rect r) {
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + r.width, kScreenWidth),
            y1 = std::min(r.y + r.height, kScreenHeight);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The frame pixels of `r` whose squares reach into the block (some perhaps only in part).
Rect VisibleSource(const ScaledView& v, Rect r) {
  r = ClipRectToScreen(r);
  const int x0 = std::max(r.x, FloorDiv(-v.origin_x, v.scale));
  const int x1 = std::min(r.x + r.width, CeilDiv(v.width - v.origin_x, v.scale));
  const int y0 = std::max(r.y, FloorDiv(-v.origin_y, v.scale));
  const int y1 = std::min(r.y + r.height, CeilDiv(v.height - v.origin_y, v.scale));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The source bytes are read eight at a time into a register: stores into the destination could
// otherwise alias them, and the compiler would reload every byte after every store.
void ConvertRow1(const uint8_t* src, int n, const uint64_t (&pairs)[64], uint32_t* dst) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t p;
    std::memcpy(&p, src + i, 8);
    for (int k = 0; k < 4; ++k) {
      const unsigned two = static_cast<unsigned>(p >> (16 * k));
      const uint64_t out = pairs[(two & 7) | ((two >> 5) & 0x38)];
      std::memcpy(dst + i + 2 * k, &out, 8);
    }
  }
  for (; i < n; ++i) dst[i] = static_cast<uint32_t>(pairs[src[i] & 7]);
}

void ConvertRow2(const uint8_t* src, int n, const uint64_t (&doubled)[8], uint32_t* dst) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t p;
    std::memcpy(&p, src + i, 8);
    for (int k = 0; k < 8; ++k) {
      const uint64_t out = doubled[(p >> (8 * k)) & 7];
      std::memcpy(dst + 2 * (i + k), &out, 8);
    }
  }
  for (; i < n; ++i) std::memcpy(dst + 2 * i, &doubled[src[i] & 7], 8);
}

void ConvertRowN(const uint8_t* src, int n, int scale, const uint32_t (&colours)[8],
                 uint32_t* dst) {
  for (int i = 0; i < n; ++i) {
    const uint32_t c = colours[src[i] & 7];
    for (int k = 0; k < scale; ++k) *dst++ = c;
  }
}

// Behind one column (or row) of a sharp picture: the frame pixel it shows, or the two it mixes
// with `weight` 256ths of the second.
struct Tap {
  int first = 0, second = 0, weight = 0;
};

// The tap of picture pixel `d` when `frame_size` pixels become `picture_size` (larger). Lengths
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

// The picture pixels [first, last) that frame pixels [begin, end) reach into.
void SharpSpan(int begin, int end, int frame_size, int picture_size, int& first, int& last) {
  // The start rounds down and the end up, so partly covered picture pixels count and neighbours
  // can overlap: at 640 to 1228, frame pixel 0 gives [0, 2) and pixel 1 gives [1, 4).
  first = static_cast<int>(int64_t{begin} * picture_size / frame_size);
  last = static_cast<int>((int64_t{end} * picture_size + frame_size - 1) / frame_size);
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

ScaledView CentredView(uint32_t* pixels, int pitch_pixels, int width, int height, Scaling scaling) {
  ScaledView v;
  v.pixels = pixels;
  v.pitch_pixels = pitch_pixels;
  v.width = width;
  v.height = height;
  // A block smaller than the screen still gets scale 1, which makes the origin below negative: a
  // width of 600 gives -20.
  v.scale = std::max(1, std::min(width / kScreenWidth, height / kScreenHeight));
  int w = kScreenWidth * v.scale, h = kScreenHeight * v.scale;
  // Exactly a fifth empty is not enough: a block of 800 × 500 stays at scale 1, since 160 * 5 is
  // not above 800.
  const bool much_empty = (width - w) * 5 > width || (height - h) * 5 > height;
  if (scaling == Scaling::kSharp && much_empty && w <= width && h <= height) {
    // The screen's shape, 16:10, as large as fits.
    const int sharp_w = std::min(width, height * kScreenWidth / kScreenHeight);
    // For 1366 × 768 the whole scale is 1, and the sharp picture becomes 1228 × 768 with its
    // origin at (69, 0).
    const int sharp_h = std::min(height, width * kScreenHeight / kScreenWidth);
    if (sharp_w > w && sharp_h > h) {
      w = sharp_w;
      h = sharp_h;
      if (w % kScreenWidth == 0 && h % kScreenHeight == 0 &&
          w / kScreenWidth == h / kScreenHeight) {
        v.scale = w / kScreenWidth;
      } else {
        v.picture_width = w;
        v.picture_height = h;
      }
    }
  }
  v.origin_x = (width - w) / 2;
  v.origin_y = (height - h) / 2;
  return v;
}

bool IsSharp(const ScaledView& v) {
  return v.picture_width > 0 &&
         (v.picture_width != kScreenWidth * v.scale || v.picture_height != kScreenHeight * v.scale);
}

Rect ViewRect(const ScaledView& v, Rect r) {
  // Clipping comes first because SharpSpan's division rounds towards zero, which is down only for
  // values that are not negative.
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
  x0 = std::max(0, v.origin_x + x0);
  y0 = std::max(0, v.origin_y + y0);
  x1 = std::min(v.width, v.origin_x + x1);
  y1 = std::min(v.height, v.origin_y + y1);
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

void ScaleInto(const Frame& frame, Rect r, const std::array<uint32_t, 8>& palette,
               const ScaledView& v) {
  const bool sharp = IsSharp(v);
  const Rect src = sharp ? ClipRectToScreen(r) : VisibleSource(v, r);
  if (src.width == 0 || src.height == 0) return;
  // Local tables: nothing the loops store can alias them.
  uint32_t colours[8];
  uint64_t doubled[8], pairs[64];
  for (int i = 0; i < 8; ++i) {
    colours[i] = palette[i];
    doubled[i] = uint64_t{palette[i]} * 0x100000001ull;
  }
  for (int i = 0; i < 64; ++i) pairs[i] = palette[i & 7] | (uint64_t{palette[i >> 3]} << 32);

  const Rect out = ViewRect(v, src);
  if (sharp) {
    if (out.width > 0 && out.height > 0) SharpInto(frame, colours, v, out);
    return;
  }
  const int s = v.scale;
  // Squares cut by the block's left or right edge: convert the row whole, then copy its part.
  const int first_column = v.origin_x + src.x * s;
  const bool cut = first_column < 0 || first_column + src.width * s > v.width;
  uint32_t scratch[kScreenWidth * 8];
  const bool scratch_fits = src.width * s <= static_cast<int>(sizeof scratch / sizeof *scratch);

  for (int y = src.y; y < src.y + src.height; ++y) {
    const uint8_t* line = frame.pixels.data() + static_cast<size_t>(y) * kScreenWidth + src.x;
    const int row0 = std::max(out.y, v.origin_y + y * s);
    const int row1 = std::min(out.y + out.height, v.origin_y + (y + 1) * s);
    if (row1 <= row0) continue;
    uint32_t* first = v.pixels + static_cast<size_t>(row0) * v.pitch_pixels + out.x;
    if (!cut) {
      if (s == 1) {
        ConvertRow1(line, src.width, pairs, first);
      } else if (s == 2) {
        ConvertRow2(line, src.width, doubled, first);
      } else {
        ConvertRowN(line, src.width, s, colours, first);
      }
    } else if (scratch_fits) {
      ConvertRowN(line, src.width, s, colours, scratch);
      std::memcpy(first, scratch + (out.x - first_column), sizeof(uint32_t) * out.width);
    } else {
      for (int x = 0; x < out.width; ++x) {
        first[x] = colours[line[(out.x + x - first_column) / s] & 7];
      }
    }
    // The other rows of the squares are copies of the first.
    for (int row = row0 + 1; row < row1; ++row) {
      std::memcpy(v.pixels + static_cast<size_t>(row) * v.pitch_pixels + out.x, first,
                  sizeof(uint32_t) * out.width);
    }
  }
}

void FillBars(const ScaledView& v, uint32_t colour) {
  // The bars are whatever ViewRect leaves over: for a 1228 × 768 picture in 1366 × 768, columns 0
  // to 68 and 1297 to 1365.
  const Rect in = ViewRect(v, kWholeScreen);
  for (int y = 0; y < v.height; ++y) {
    uint32_t* row = v.pixels + static_cast<size_t>(y) * v.pitch_pixels;
    // With no visible picture width the whole row is bar.
    if (y < in.y || y >= in.y + in.height || in.width == 0) {
      std::fill(row, row + v.width, colour);
    } else {
      std::fill(row, row + in.x, colour);
      std::fill(row + in.x + in.width, row + v.width, colour);
    }
  }
}

}  // namespace aromatics
