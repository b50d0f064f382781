// Frame composition: the shown page under the text plane, blinking, and presenting when due.
#include <cstring>

#include "display/machine.h"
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

bool Machine::HasVisibleBlink() const {
  if (!drawn_valid_) RebuildDrawnCells();
  return any_visible_blink_;
}

namespace {

bool BlinkHidden(int64_t now) {
  const int64_t phase = ((now % kBlinkPeriodMicros) + kBlinkPeriodMicros) % kBlinkPeriodMicros;
  return phase >= kBlinkPeriodMicros * 3 / 4;
}

}  // namespace

int64_t Machine::NextBlinkChange(int64_t now) const {
  const int64_t base = now - ((now % kBlinkPeriodMicros) + kBlinkPeriodMicros) % kBlinkPeriodMicros;
  const int64_t hide_at = base + kBlinkPeriodMicros * 3 / 4;
  return now < hide_at ? hide_at : base + kBlinkPeriodMicros;
}

void Machine::PresentIfDue(bool force) {
  const int64_t now = host_.NowMicros();
  const bool hidden = BlinkHidden(now);
  const bool blink_changed = hidden != last_blink_hidden_ && HasVisibleBlink();
  if (!force && !dirty_ && !blink_changed) return;
  if (!force && now - last_present_ < kPresentIntervalMicros && !blink_changed) return;
  ComposeFrame(frame_, now);
  host_.Present(frame_, std::span<const Rect>(&kWholeScreen, 1));
  dirty_ = false;
  last_present_ = now;
  last_blink_hidden_ = hidden;
}

void Machine::RebuildDrawnCells() const {
  drawn_.clear();
  any_visible_blink_ = false;
  for (int row = 0; row < kTextRows; ++row) {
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
      DrawnCell d;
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
      any_visible_blink_ = any_visible_blink_ || d.blink;
      drawn_.push_back(d);
    }
  }
  drawn_valid_ = true;
}

void Machine::ComposeFrame(Frame& frame, int64_t now_micros) const {
  if (!drawn_valid_) RebuildDrawnCells();
  const int shown = ShownPage();
  const bool blink_hidden = BlinkHidden(now_micros);
  // One band of sixteen raster lines (a text row) at a time: the page's band is copied, then
  // the row's cells are drawn over it while the band is still in the cache.
  constexpr size_t kBandBytes = static_cast<size_t>(kCellHeight) * kScreenWidth;
  auto cell = drawn_.begin();
  for (int row = 0; row < kTextRows; ++row) {
    uint8_t* band = frame.pixels.data() + row * kBandBytes;
    if (shown >= 0) {
      std::memcpy(band, pages_[shown].data() + row * kBandBytes, kBandBytes);
    } else {
      std::memset(band, 0, kBandBytes);
    }
    const uint32_t band_end = static_cast<uint32_t>((row + 1) * kBandBytes);
    for (; cell != drawn_.end() && cell->offset < band_end; ++cell) {
      const DrawnCell& d = *cell;
      const std::array<uint64_t, kCellHeight>& masks =
          d.blink && blink_hidden ? d.hidden_masks : d.masks;
      uint8_t* out = frame.pixels.data() + d.offset;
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
}

}  // namespace aromatics
