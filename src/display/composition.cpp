// Frame composition: the shown page under the text plane, band by band, with blinking.
#include <algorithm>
#include <cstring>

#include "display/compositor.h"
#include "display/machine_internal.h"

namespace aromatics {

using machine_detail::kRowMasks;

namespace machine_detail {

// Each byte value expands to eight pixel bytes, bit 7 first in memory and so leftmost on screen:
// 0x81 gives FF, six 00 and FF. Filling a byte array and copying it keeps that order whatever the
// machine's endianness.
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
  // The remainder of a negative time is negative in C++, so the period is added and the remainder
  // taken again. Phases 0 to 1,274,999 show the glyphs, 1,275,000 to 1,699,999 hide them.
  const int64_t phase = ((now % kBlinkPeriodMicros) + kBlinkPeriodMicros) % kBlinkPeriodMicros;
  return phase >= kBlinkPeriodMicros * 3 / 4;
}

// The result is strictly later than `now`: 1,275,000 itself gives 1,700,000, not the same moment
// again.
int64_t NextBlinkChange(int64_t now) {
  const int64_t base = now - ((now % kBlinkPeriodMicros) + kBlinkPeriodMicros) % kBlinkPeriodMicros;
  const int64_t hide_at = base + kBlinkPeriodMicros * 3 / 4;
  return now < hide_at ? hide_at : base + kBlinkPeriodMicros;
}

void Compositor::PageLinesWritten(int page, int y0, int y1) {
  if (y1 < y0) return;
  const int first = y0 / kCellHeight, last = y1 / kCellHeight;
  PictureOf(page).stale |= ((2u << last) - 1) & ~((1u << first) - 1);
}

bool Compositor::HasVisibleBlink() {
  // The blink bits of stale rows are out of date until their cells are rebuilt.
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
      // The multiplication repeats the colour number in each byte: 7 becomes 0x0707070707070707.
      d.colour = 0x0101010101010101ull * static_cast<uint64_t>(attr::ColourOf(a));
      d.reverse = reverse;
      // A blank cell looks the same in both phases, so it doesn't make its row recompose at each
      // blink change.
      d.blink = (a & attr::kBlink) && has_glyph;
      for (int y = 0; y < kCellHeight; ++y) {
        unsigned lines = 0;
        // The underline fills the bottom raster line; the vertical line is the leftmost pixel of
        // each line. Both are in the hidden masks too, so they stay while the glyph blinks.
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
  // Must come first: the blink bits tested below and the cells that ComposeBand draws both depend
  // on it.
  if (stale_rows_ != 0) RebuildDrawnCells();
  const bool hidden = BlinkHiddenAt(now_micros);
  Picture& picture = PictureOf(shown);
  uint32_t bands = picture.stale;
  // A phase change alone touches only the rows with a blinking glyph.
  if (hidden != picture.blink_hidden) bands |= blink_rows_;
  constexpr size_t kBandBytes = static_cast<size_t>(kCellHeight) * kScreenWidth;
  for (int row = 0; row < kTextRows; ++row) {
    const uint32_t bit = 1u << row;
    if (!(bands & bit)) continue;
    // The band on view is kept before its picture changes.
    if (shown == shown_index_ && !(shown_bands_copied_ & bit)) {
      // Copied only once after each NoteShown; a second copy would replace the band on view with a
      // later composition.
      std::memcpy(shown_copy_->pixels.data() + row * kBandBytes,
                  picture.frame.pixels.data() + row * kBandBytes, kBandBytes);
      shown_bands_copied_ |= bit;
    }
    ComposeBand(row, shown, hidden, picture.frame);
  }
  // A recomposed band brings a new name even if its pixels come out the same, so different names
  // don't prove different pixels.
  if (bands != 0) picture.contents = ++contents_named_;
  picture.stale = 0;
  picture.blink_hidden = hidden;
  // Bands add up over several compositions until taken. After a switch to another page's picture,
  // bands that weren't recomposed can differ as well, so all are reported.
  unpresented_bands_ |= shown == composed_index_ ? bands : kAllBands;
  composed_index_ = shown;
  return picture.frame;
}

// Copies no pixels: the kept picture itself serves as the one on view, and Compose saves its bands
// as it overwrites them.
void Compositor::NoteShown() {
  shown_index_ = composed_index_;
  shown_contents_ = PictureOf(shown_index_).contents;
  shown_bands_copied_ = 0;
}

const uint8_t* Compositor::ShownBand(int row) const {
  constexpr size_t kBandBytes = static_cast<size_t>(kCellHeight) * kScreenWidth;
  // With nothing shown yet the index is -2, and testing it first avoids reading element -1; the
  // copy is then still all zero, a black picture.
  const Frame& from = shown_index_ < -1 || (shown_bands_copied_ & (1u << row))
                          ? *shown_copy_
                          : (*pictures_)[shown_index_ + 1].frame;
  return from.pixels.data() + row * kBandBytes;
}

void Compositor::ComposeBand(int row, int shown, bool blink_hidden, Frame& into) {
  // The page's band is copied, then the row's cells are drawn over it while the band is still
  // in the cache.
  constexpr size_t kBandBytes = static_cast<size_t>(kCellHeight) * kScreenWidth;
  uint8_t* band = into.pixels.data() + row * kBandBytes;
  if (shown >= 0) {
    std::memcpy(band, pages_[shown].data() + row * kBandBytes, kBandBytes);
  } else {
    std::memset(band, 0, kBandBytes);
  }
  for (const DrawnCell& d : drawn_[row]) {
    const std::array<uint64_t, kCellHeight>& masks =
        d.blink && blink_hidden ? d.hidden_masks : d.masks;
    uint8_t* out = into.pixels.data() + d.offset;
    if (d.reverse) {
      // The cell in its colour, the glyph in black.
      for (int y = 0; y < kCellHeight; ++y, out += kScreenWidth) {
        // A reversed cell replaces the page's pixels entirely; with the glyph hidden, it is a
        // solid block of colour but for its lines.
        const uint64_t pixels = d.colour & ~masks[y];
        std::memcpy(out, &pixels, 8);
      }
    } else {
      for (int y = 0; y < kCellHeight; ++y, out += kScreenWidth) {
        uint64_t pixels;
        std::memcpy(&pixels, out, 8);
        // Outside the mask the page's pixels stay, so graphics show around the glyph.
        pixels = (pixels & ~masks[y]) | (d.colour & masks[y]);
        std::memcpy(out, &pixels, 8);
      }
    }
  }
}

}  // namespace aromatics
