// The compositor: the shown graphics page under the text plane as one picture, one kept for each
// page (and for none) between compositions and composed again only where the text, that page or
// the blinking changed; and the picture on view, which the next one is compared with.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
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
// text row). It is told what changed; a band of a page's picture is composed again only when its
// lines of that page or its text changed since, or its blinking glyphs changed phase. Showing a
// page again whose picture is still up to date composes nothing.
class Compositor {
 public:
  static constexpr uint32_t kAllBands = (1u << kTextRows) - 1;  // bit r: band r

  Compositor(const TextPlane& text, const std::array<GraphicsPage, kGraphicsPages>& pages)
      : text_(text), pages_(pages) {}

  // The text of a row, or of every row, changed: its drawn cells are prepared again.
  void TextRowChanged(int row) {
    stale_rows_ |= 1u << row;
    for (Picture& p : *pictures_) p.stale |= 1u << row;
  }
  void AllTextChanged() {
    stale_rows_ = kAllBands;
    for (Picture& p : *pictures_) p.stale = kAllBands;
  }
  // Lines y0..y1 of a page, the band of one of its lines, or all of both pages were written.
  void PageLinesWritten(int page, int y0, int y1);
  void PageLineWritten(int page, int y) { PictureOf(page).stale |= 1u << (y / kCellHeight); }
  void AllPagesWritten() {
    for (int page = 0; page < kGraphicsPages; ++page) PictureOf(page).stale = kAllBands;
  }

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

  // The picture last composed is now the one on view.
  void NoteShown();
  // A band of the picture on view (sixteen lines of kScreenWidth pixels), as it was when shown.
  const uint8_t* ShownBand(int row) const;
  // Names for the contents of the picture on view and of the one last composed: equal names,
  // equal pixels; a name is never given to other contents. 0 for none yet.
  uint64_t ShownContents() const { return shown_contents_; }
  uint64_t ComposedContents() const { return (*pictures_)[composed_index_ + 1].contents; }

 private:
  struct Picture {
    Frame frame;
    uint32_t stale = kAllBands;  // bands to be composed again
    bool blink_hidden = false;   // the blinking phase it was composed in
    uint64_t contents = 0;       // the name of its pixels as they are
  };
  static constexpr int kPictures = kGraphicsPages + 1;  // for no page shown and for each page
  Picture& PictureOf(int shown) { return (*pictures_)[shown + 1]; }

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
  void ComposeBand(int row, int shown, bool blink_hidden, Frame& into);

  const TextPlane& text_;
  const std::array<GraphicsPage, kGraphicsPages>& pages_;

  // The cells that put pixels on the screen, row by row, kept until the row's text changes.
  std::array<std::vector<DrawnCell>, kTextRows> drawn_;
  uint32_t stale_rows_ = kAllBands;  // bit r: row r to be prepared again
  uint32_t blink_rows_ = 0;          // bit r: row r has a blinking glyph

  // The pictures, by page shown (-1 for none, at index 0), on the heap for their size.
  std::unique_ptr<std::array<Picture, kPictures>> pictures_ =
      std::make_unique<std::array<Picture, kPictures>>();
  uint64_t contents_named_ = 0;
  int composed_index_ = -1;  // the page whose picture was composed last
  bool steady_blink_ = false;
  // Bands composed again since they were last taken, all of them when another page's picture
  // was composed.
  uint32_t unpresented_bands_ = kAllBands;

  // The picture on view: the bands of one kept picture, except those composed again since,
  // which are copied here before they are.
  int shown_index_ = -2;  // the page whose picture is on view, -2 for none
  uint64_t shown_contents_ = 0;
  uint32_t shown_bands_copied_ = 0;
  std::unique_ptr<Frame> shown_copy_ = std::make_unique<Frame>();
};

}  // namespace aromatics
