// Whole-scale conversion: each frame pixel a square of one colour, eight source pixels at a time.
#include <algorithm>
#include <bit>
#include <cstring>

#include "host/scaling/frame_scaler_internal.h"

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

}  // namespace

void WholeScaleInto(const Frame& frame, Rect r, const std::array<uint32_t, 8>& palette,
                    const ScaledView& v) {
  const Rect src = VisibleSource(v, r);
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

}  // namespace aromatics
