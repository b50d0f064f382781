// The page's picture: what changed since the last present, and the sharp picture by the
// desktop's own scaler.
#include "host/web/page_picture.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "host/scaling/frame_scaler.h"

namespace aromatics {
namespace {

constexpr std::array<uint32_t, 8> kRgba = [] {
  std::array<uint32_t, 8> rgba{};
  // Little-endian memory order R, G, B, A as ImageData expects.
  for (size_t i = 0; i < rgba.size(); ++i) {
    // The top byte is alpha, fixed at 0xFF so that every entry is opaque: r 255, g 255, b 0 gives
    // 0xFF00FFFF.
    rgba[i] = 0xFF000000u | (uint32_t{kPalette[i].b} << 16) | (uint32_t{kPalette[i].g} << 8) |
              uint32_t{kPalette[i].r};
  }
  return rgba;
}();

}  // namespace

PagePicture& PagePicture::Get() {
  static PagePicture picture;
  return picture;
}

// `rgba_` gets its full size here and is never resized, so the address handed to the page stays
// good across runs.
PagePicture::PagePicture()
    : shown_(std::make_unique<Frame>()),
      rgba_(static_cast<size_t>(kScreenWidth) * kScreenHeight, kRgba[0]) {}

// Colour numbers and RGBA are reset together, because Take compares new frames with both.
void PagePicture::Clear() {
  shown_->pixels.fill(0);
  std::fill(rgba_.begin(), rgba_.end(), kRgba[0]);
  std::fill(sharp_.begin(), sharp_.end(), kRgba[0]);
}

Rect PagePicture::Take(const Frame& frame, const Rect& area) {
  // `left` and `right` count from `area.x`, while `top` and `bottom` are screen rows; -1 means
  // nothing has changed yet.
  int left = area.width, right = -1, top = -1, bottom = -1;
  for (int row = area.y; row < area.y + area.height; ++row) {
    const size_t first = static_cast<size_t>(row) * kScreenWidth + area.x;
    const uint8_t* in = frame.pixels.data() + first;
    uint8_t* last = shown_->pixels.data() + first;
    uint32_t* out = rgba_.data() + first;
    int row_left = area.width, row_right = -1;
    for (int i = 0; i < area.width;) {
      // The bound keeps the comparison inside the area; a shorter tail goes pixel by pixel.
      if (i + 8 <= area.width && std::memcmp(in + i, last + i, 8) == 0) {
        i += 8;
        continue;
      }
      last[i] = in[i];
      // Only the low three bits choose the colour, so going from 1 to 9 updates `last` but reports
      // no change.
      const uint32_t px = kRgba[in[i] & 7];
      if (px != out[i]) {
        out[i] = px;
        row_left = std::min(row_left, i);
        row_right = i;
      }
      ++i;
    }
    if (row_right < 0) continue;
    if (top < 0) top = row;
    bottom = row;
    left = std::min(left, row_left);
    right = std::max(right, row_right);
  }
  if (top < 0) return {};
  // With `area.x` 8, `left` 3 and `right` 5, the result starts at x 11 and is 3 wide.
  return {area.x + left, top, right - left + 1, bottom - top + 1};
}

Rect PagePicture::Sharpen(int width, int height, Rect area) {
  if (width <= 0 || height <= 0) return {};
  // A new size may move the buffer, so SharpRgba must be read after this call, and no old pixel
  // can be kept.
  if (width != sharp_width_ || height != sharp_height_) {
    sharp_width_ = width;
    sharp_height_ = height;
    sharp_.assign(static_cast<size_t>(width) * height, kRgba[0]);
    area = kWholeScreen;
  }
  ScaledView view;
  view.pixels = sharp_.data();
  view.pitch_pixels = width;
  view.width = width;
  view.height = height;
  // The division gives 0 for a picture narrower than the screen, hence the floor of 1.
  view.scale = std::max(1, width / kScreenWidth);  // a whole multiple is drawn as one
  view.picture_width = width;
  view.picture_height = height;
  ScaleInto(*shown_, area, kRgba, view);
  return ViewRect(view, area);
}

}  // namespace aromatics
