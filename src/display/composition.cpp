// Frame composition: the shown page under the text plane, band by band, with blinking.
#include <algorithm>
#include <cstring>

#include "display/compositor.h"
#include "display/machine_internal.h"

namespace aromatics {

using machine_detail::kRowMasks;

namespace machine_detail {

RowMasks::RowMasks() {
  for (int bits = 0; bits < 256; ++bits) {
    uint8_t bytes[8];
    for (int x = 0; x < 8; ++x) bytes[x] = (bits & (0x80 >> x)) ? 0xFF : 0x00;
    std::memcpy(&mask[bits], bytes, 8);
  }
}

const RowMasks kRowMasks;

}  // namespace machine_detail

bool BlinkHidden(int64_t now) {
  const int64_t phase = ((now % kBlinkPeriodMicros) + kBlinkPeriodMicros) % kBlinkPeriodMicros;
  return phase >= kBlinkPeriodMicros * 3 / 4;
}

int64_t NextBlinkChange(int64_t now) {
  const int64_t base = now - ((now % kBlinkPeriodMicros) + kBlinkPeriodMicros) % kBlinkPeriodMicros;
  const int64_t hide_at = base + kBlinkPeriodMicros * 3 / 4;
  return now < hide_at ? hide_at : base + kBlinkPeriodMicros;
}

void Compositor::PageLinesWritten(int page, int y0, int y1) {
  if (y1 < y0) return;
  const int first = y0 / kCellHeight, last = y1 / kCellHeight;
  page_bands_written_[page] |= ((2u << last) - 1) & ~((1u << first) - 1);
}

bool Compositor::HasVisibleBlink() {
  if (stale_rows_ != 0) RebuildDrawnCells();
  return blink_rows_ != 0;
}

void Compositor::RebuildDrawnCells() {
  for (int row = 0; row < kTextRows; ++row) {
    if (!(stale_rows_ & (1u << row))) continue;
    std::vector<DrawnCell>& drawn = drawn_[row];
    drawn.clear();
    bool blink = false;
    for (int column = 0; column < kTextColumns; ++column) {
      const TextCell& cell = text_[row * kTextColumns + column];
      const uint8_t a = cell.attribute;
      if (!(a & attr::kShown)) continue;
      uint64_t g0, g1;
      std::memcpy(&g0, cell.glyph.data(), 8);
      std::memcpy(&g1, cell.glyph.data() + 8, 8);
      const bool has_glyph = g0 != 0 || g1 != 0;
      const bool lines = a & (attr::kUnderline | attr::kVerticalLine);
      const bool reverse = a & attr::kReverse;
      if (!reverse && !lines && !has_glyph) continue;  // a plain blank lets the graphics show
      DrawnCell& d = drawn.emplace_back();
      d.offset = static_cast<uint32_t>(row * kCellHeight * kScreenWidth + column * kCellWidth);
      d.colour = 0x0101010101010101ull * static_cast<uint64_t>(attr::ColourOf(a));
      d.reverse = reverse;
      d.blink = (a & attr::kBlink) && has_glyph;
      for (int y = 0; y < kCellHeight; ++y) {
        unsigned lines = 0;
        if ((a & attr::kUnderline) && y == kCellHeight - 1) lines = 0xFF;
        if (a & attr::kVerticalLine) lines |= 0x80;
        d.masks[y] = kRowMasks.mask[cell.glyph[y] | lines];
        d.hidden_masks[y] = kRowMasks.mask[lines];
      }
      blink = blink || d.blink;
    }
    if (blink) {
      blink_rows_ |= 1u << row;
    } else {
      blink_rows_ &= ~(1u << row);
    }
  }
  stale_rows_ = 0;
}

const Frame& Compositor::Compose(int shown, int64_t now_micros) {
  if (stale_rows_ != 0) RebuildDrawnCells();
  const bool hidden = BlinkHiddenAt(now_micros);
  uint32_t bands = text_bands_changed_;
  if (shown != composed_page_) {
    bands = kAllBands;
  } else if (shown >= 0) {
    bands |= page_bands_written_[shown];
  }
  if (hidden != composed_blink_hidden_) bands |= blink_rows_;
  for (int row = 0; row < kTextRows; ++row) {
    if (bands & (1u << row)) ComposeBand(row, shown, hidden);
  }
  unpresented_bands_ |= bands;
  text_bands_changed_ = 0;
  if (shown >= 0) page_bands_written_[shown] = 0;
  composed_page_ = shown;
  composed_blink_hidden_ = hidden;
  return composed_;
}

void Compositor::ComposeBand(int row, int shown, bool blink_hidden) {
  // The page's band is copied, then the row's cells are drawn over it while the band is still
  // in the cache.
  constexpr size_t kBandBytes = static_cast<size_t>(kCellHeight) * kScreenWidth;
  uint8_t* band = composed_.pixels.data() + row * kBandBytes;
  if (shown >= 0) {
    std::memcpy(band, pages_[shown].data() + row * kBandBytes, kBandBytes);
  } else {
    std::memset(band, 0, kBandBytes);
  }
  for (const DrawnCell& d : drawn_[row]) {
    const std::array<uint64_t, kCellHeight>& masks =
        d.blink && blink_hidden ? d.hidden_masks : d.masks;
    uint8_t* out = composed_.pixels.data() + d.offset;
    if (d.reverse) {
      // The cell in its colour, the glyph in black.
      for (int y = 0; y < kCellHeight; ++y, out += kScreenWidth) {
        const uint64_t pixels = d.colour & ~masks[y];
        std::memcpy(out, &pixels, 8);
      }
    } else {
      for (int y = 0; y < kCellHeight; ++y, out += kScreenWidth) {
        uint64_t pixels;
        std::memcpy(&pixels, out, 8);
        pixels = (pixels & ~masks[y]) | (d.colour & masks[y]);
        std::memcpy(out, &pixels, 8);
      }
    }
  }
}

}  // namespace aromatics
