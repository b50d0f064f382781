// The compositor: the shown graphics page under the text plane as one picture, kept between
// compositions and composed again only where the text, the page or the blinking changed.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "display/frame.h"
#include "display/text_cell.h"

namespace aromatics {

constexpr int kGraphicsPages = 2;
using GraphicsPage = std::array<uint8_t, kScreenWidth * kScreenHeight>;
using TextPlane = std::array<TextCell, kTextColumns * kTextRows>;

// Blinking text is hidden for one quarter of this period.
constexpr int64_t kBlinkPeriodMicros = 1'700'000;
// True while blinking glyphs are hidden at that moment.
bool BlinkHidden(int64_t now_micros);
// The next moment after `now_micros` at which blinking glyphs appear or disappear.
int64_t NextBlinkChange(int64_t now_micros);

// Composes the text plane and the pages it is given, band by band of sixteen raster lines (one
// text row). It is told what changed; a band is composed again only when its page lines or its
// text changed, its blinking glyphs changed phase, or another page is shown.
class Compositor {
 public:
  static constexpr uint32_t kAllBands = (1u << kTextRows) - 1;  // bit r: band r

  Compositor(const TextPlane& text, const std::array<GraphicsPage, kGraphicsPages>& pages)
      : text_(text), pages_(pages) {}

  // The text of a row, or of every row, changed: its drawn cells are prepared again.
  void TextRowChanged(int row) {
    stale_rows_ |= 1u << row;
    text_bands_changed_ |= 1u << row;
  }
  void AllTextChanged() {
    stale_rows_ = kAllBands;
    text_bands_changed_ = kAllBands;
  }
  // Lines y0..y1 of a page, the band of one of its lines, or all of both pages were written.
  void PageLinesWritten(int page, int y0, int y1);
  void PageLineWritten(int page, int y) { page_bands_written_[page] |= 1u << (y / kCellHeight); }
  void AllPagesWritten() { page_bands_written_.fill(kAllBands); }

  // True when the text plane shows a blinking glyph.
  bool HasVisibleBlink();
  // With steady blinking on, blinking glyphs stay in their visible phase at every moment.
  void SetSteadyBlink(bool steady) { steady_blink_ = steady; }
  bool SteadyBlink() const { return steady_blink_; }
  // True while blinking glyphs are hidden at that moment, steady blinking taken into account.
  bool BlinkHiddenAt(int64_t now_micros) const { return !steady_blink_ && BlinkHidden(now_micros); }
  // The picture brought up to date for the page shown (-1 for none) at the given moment.
  const Frame& Compose(int shown, int64_t now_micros);
  // The bands composed again since the last call, whoever asked for the composition: only these
  // can differ from a picture taken then.
  uint32_t TakeRecomposedBands() {
    const uint32_t bands = unpresented_bands_;
    unpresented_bands_ = 0;
    return bands;
  }

 private:
  struct DrawnCell {
    uint32_t offset;  // of the cell's top-left pixel in the frame
    uint64_t colour;  // the colour in all eight bytes
    bool reverse, blink;
    // Per raster line, the eight pixels that take the colour (0xFF bytes), with the glyph
    // and with it hidden by blinking.
    std::array<uint64_t, kCellHeight> masks, hidden_masks;
  };

  // Prepares the drawn cells of the rows whose text changed since.
  void RebuildDrawnCells();
  void ComposeBand(int row, int shown, bool blink_hidden);

  const TextPlane& text_;
  const std::array<GraphicsPage, kGraphicsPages>& pages_;

  // The cells that put pixels on the screen, row by row, kept until the row's text changes.
  std::array<std::vector<DrawnCell>, kTextRows> drawn_;
  uint32_t stale_rows_ = kAllBands;  // bit r: row r to be prepared again
  uint32_t blink_rows_ = 0;          // bit r: row r has a blinking glyph

  // The picture, and what changed since it was composed.
  Frame composed_;
  uint32_t text_bands_changed_ = kAllBands;
  std::array<uint32_t, kGraphicsPages> page_bands_written_{kAllBands, kAllBands};
  int composed_page_ = -2;  // the page it shows, -1 for none, -2 before the first
  bool composed_blink_hidden_ = false;
  bool steady_blink_ = false;
  // Bands composed again since they were last taken.
  uint32_t unpresented_bands_ = kAllBands;
};

}  // namespace aromatics
