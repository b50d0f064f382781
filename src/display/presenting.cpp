// Presenting: what changed on the screen, and the composed frame handed to the host when due
// with the rectangles in which it differs from the frame shown before; the screen's meaning
// when it changed.
#include <algorithm>
#include <cstring>

#include "display/machine.h"

namespace aromatics {

bool Machine::HasVisibleBlink() const {
  return compositor_.HasVisibleBlink();
}

bool Machine::BlinkChangesPicture() const {
  return !compositor_.SteadyBlink() && compositor_.HasVisibleBlink();
}

void Machine::SetSteadyBlink(bool steady) {
  if (steady == compositor_.SteadyBlink()) return;
  compositor_.SetSteadyBlink(steady);
  // Blinking glyphs hidden now show again at the next present.
  if (compositor_.HasVisibleBlink()) dirty_ = true;
}

void Machine::TextRowChanged(int row) {
  dirty_ = true;
  compositor_.TextRowChanged(row);
}

void Machine::AllTextChanged() {
  dirty_ = true;
  compositor_.AllTextChanged();
}

void Machine::PageLinesWritten(int y0, int y1) {
  compositor_.PageLinesWritten(active_page_, y0, y1);
}

void Machine::ComposeFrame(Frame& frame, int64_t now_micros) const {
  frame = compositor_.Compose(ShownPage(), now_micros);
}

void Machine::DescribeIfChanged() {
  meaning_edited_ = false;
  if (meaning_ == told_meaning_) return;
  told_meaning_ = meaning_;
  host_.DescribeScreen(told_meaning_);
}

void Machine::PresentIfDue(bool force) {
  if (meaning_edited_) DescribeIfChanged();
  const int64_t now = host_.NowMicros();
  const bool hidden = compositor_.BlinkHiddenAt(now);
  const bool blink_changed = hidden != last_blink_hidden_ && HasVisibleBlink();
  if (!force && !dirty_ && !blink_changed) return;
  if (!force && now - last_present_ < kPresentIntervalMicros && !blink_changed) return;
  const Frame& composed = compositor_.Compose(ShownPage(), now);
  const uint32_t bands = compositor_.TakeRecomposedBands();
  std::array<Rect, kTextRows> changed;
  int count = 1;
  changed[0] = kWholeScreen;
  if (presented_any_) count = ChangesFromShown(composed, bands, changed);
  // A frame equal to the one on view is not presented again.
  if (count > 0) host_.Present(composed, std::span<const Rect>(changed.data(), count));
  compositor_.NoteShown();
  presented_any_ = true;
  dirty_ = false;
  last_present_ = now;
  last_blink_hidden_ = hidden;
}

int Machine::ChangesFromShown(const Frame& next, uint32_t bands, std::array<Rect, kTextRows>& out) {
  const uint64_t from = compositor_.ShownContents(), to = compositor_.ComposedContents();
  // Pages shown in turn: the rectangles between two pictures are found once.
  for (const KnownChange& k : known_changes_) {
    if (from != 0 && k.from == from && k.to == to) {
      std::copy_n(k.rects.begin(), k.count, out.begin());
      return k.count;
    }
  }
  std::array<const uint8_t*, kTextRows> last;
  for (int row = 0; row < kTextRows; ++row) last[row] = compositor_.ShownBand(row);
  const int count = ChangedRects(last, next, bands, out);
  if (bands == Compositor::kAllBands && from != 0 && to != 0) {
    KnownChange& k = known_changes_[next_known_change_];
    next_known_change_ = (next_known_change_ + 1) % known_changes_.size();
    k = {from, to, count, out};
  }
  return count;
}

int Machine::ChangedRects(const std::array<const uint8_t*, kTextRows>& last, const Frame& next,
                          uint32_t bands, std::array<Rect, kTextRows>& out) {
  constexpr int kWords = kScreenWidth / 8;
  int count = 0;
  for (int row = 0; row < kTextRows; ++row) {
    if (!(bands & (1u << row))) continue;
    const size_t band = static_cast<size_t>(row) * kCellHeight * kScreenWidth;
    if (std::memcmp(last[row], next.pixels.data() + band,
                    static_cast<size_t>(kCellHeight) * kScreenWidth) == 0) {
      continue;
    }
    // The changed lines of the band and the eight-pixel columns between the first and the
    // last changed word of any of them.
    int top = kCellHeight, bottom = -1, left = kWords, right = -1;
    for (int y = 0; y < kCellHeight; ++y) {
      const uint8_t* a = last[row] + static_cast<size_t>(y) * kScreenWidth;
      const uint8_t* b = next.pixels.data() + band + static_cast<size_t>(y) * kScreenWidth;
      auto differs = [&](int word) { return std::memcmp(a + word * 8, b + word * 8, 8) != 0; };
      int first = 0;
      while (first < kWords && !differs(first)) ++first;
      if (first == kWords) continue;
      int last_word = kWords - 1;
      while (!differs(last_word)) --last_word;
      top = std::min(top, y);
      bottom = y;
      left = std::min(left, first);
      right = std::max(right, last_word);
    }
    const Rect r = {left * 8, row * kCellHeight + top, (right - left + 1) * 8, bottom - top + 1};
    // A band that continues the rectangle above it at the same width joins it.
    Rect* above = count > 0 ? &out[count - 1] : nullptr;
    if (above && above->x == r.x && above->width == r.width &&
        above->y + above->height == row * kCellHeight && top == 0) {
      above->height += r.height;
    } else {
      out[count++] = r;
    }
  }
  return count;
}

}  // namespace aromatics
