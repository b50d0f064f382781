// Graphics: page selection, the viewport, clearing, lines and boxes with clipping, pixels, ports.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "display/machine.h"
#include "display/machine_internal.h"
#include "display/text.h"

namespace aromatics {

using machine_detail::OnScreen;

// Draws into the active page and holds the settings that choose the shown page; the two are set
// separately, so one page can be drawn while the other is shown. Float coordinates are rounded
// first, then lines, boxes and single pixels go through SetPixel, which drops points off the
// screen and tells the compositor which line changed. ClearScreen fills its rows directly and so
// reports them itself. SetPixel does not set dirty_; the operations that call it do.
void Machine::SetScreen(std::optional<int> mode, std::optional<int> switch_value,
                        std::optional<int> active, std::optional<int> display) {
  Step();
  Log(OperationRecord::Kind::kSetScreen,
      {mode.value_or(-1), switch_value.value_or(-1), active.value_or(-1), display.value_or(-1)});
  if (active && (*active == 0 || *active == 1)) active_page_ = *active;
  // A missing or out-of-range value leaves the display as it was. The number is kept undecoded for
  // ShownPage.
  if (display && *display >= 0 && *display <= 255) {
    display_value_ = *display;
    dirty_ = true;
  }
}

// Bit 0 switches the display on and bit 4 picks the page: 1 gives page 0, 17 (0x11) gives page 1,
// and 16 gives -1.
int Machine::ShownPage() const {
  if ((display_value_ & 1) == 0) return -1;
  return (display_value_ >> 4) & 1;
}

void Machine::SetViewport(float x1, float y1, float x2, float y2) {
  Step();
  // Clamping leaves at least one pixel in each direction: x from 700 to 800 becomes 639 to 639.
  // ClearScreen relies on this and on the sorted corners for its fill.
  int ax = std::clamp(RoundToInt(x1), 0, kScreenWidth - 1);
  int bx = std::clamp(RoundToInt(x2), 0, kScreenWidth - 1);
  int ay = std::clamp(RoundToInt(y1), 0, kScreenHeight - 1);
  int by = std::clamp(RoundToInt(y2), 0, kScreenHeight - 1);
  viewport_x1_ = std::min(ax, bx);
  viewport_x2_ = std::max(ax, bx);
  viewport_y1_ = std::min(ay, by);
  viewport_y2_ = std::max(ay, by);
}

// The colour is stored as given, so callers reduce it to 0..7 first.
void Machine::SetPixel(int x, int y, int colour) {
  if (!OnScreen(x, y)) return;
  pages_[active_page_][static_cast<size_t>(y) * kScreenWidth + x] = static_cast<uint8_t>(colour);
  compositor_.PageLineWritten(active_page_, y);
}

namespace {

// Clips the segment to the screen (Liang–Barsky); false when nothing of it is on screen.
bool ClipSegmentToScreen(double& x1, double& y1, double& x2, double& y2) {
  // A point of the segment is start + t × (dx, dy), and t0..t1 is the part still inside. From
  // (-10, 0) to (10, 0) the left edge gives t = -10 / -20 = 0.5, so the new start is x = -10 + 0.5
  // × 20 = 0.
  const double dx = x2 - x1, dy = y2 - y1;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1, kScreenWidth - 1 - x1, y1, kScreenHeight - 1 - y1};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this edge, so there is no crossing to divide for; a negative q
    // puts all of it outside.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  // The start is saved because x1 and y1 are overwritten before the far end is worked out from it.
  const double ox = x1, oy = y1;
  x1 = ox + t0 * dx;
  y1 = oy + t0 * dy;
  x2 = ox + t1 * dx;
  y2 = oy + t1 * dy;
  return true;
}

}  // namespace

void Machine::ClearScreen(ClearMode mode) {
  Step();
  Log(OperationRecord::Kind::kClearScreen, {static_cast<int>(mode), 0, 0, 0});
  if (mode == ClearMode::kText || mode == ClearMode::kTextAndGraphics) ClearText();
  if (mode == ClearMode::kGraphics || mode == ClearMode::kTextAndGraphics) {
    GraphicsPage& page = pages_[active_page_];
    PageLinesWritten(viewport_y1_, viewport_y2_);
    for (int y = viewport_y1_; y <= viewport_y2_; ++y) {
      std::fill_n(page.begin() + y * kScreenWidth + viewport_x1_, viewport_x2_ - viewport_x1_ + 1,
                  uint8_t{0});
    }
    dirty_ = true;
  }
}

void Machine::DrawLine(float x1, float y1, float x2, float y2, float colour, LineKind kind) {
  Step();
  int ax = RoundToInt(x1), ay = RoundToInt(y1), bx = RoundToInt(x2), by = RoundToInt(y2);
  const int c = RoundToInt(colour) & 7;
  dirty_ = true;
  if (kind == LineKind::kFilledBox || kind == LineKind::kBox) {
    const int left = std::min(ax, bx), right = std::max(ax, bx);
    const int top = std::min(ay, by), bottom = std::max(ay, by);
    if (kind == LineKind::kFilledBox) {
      const int l = std::max(left, 0), r = std::min(right, kScreenWidth - 1);
      for (int y = std::max(top, 0); y <= std::min(bottom, kScreenHeight - 1); ++y) {
        for (int x = l; x <= r; ++x) SetPixel(x, y, c);
      }
      return;
    }
    // Only the run along a side is clamped. SetPixel drops a side whose fixed coordinate is off
    // the screen, so it does not appear at the screen edge.
    for (int x = std::max(left, 0); x <= std::min(right, kScreenWidth - 1); ++x) {
      SetPixel(x, top, c);
      SetPixel(x, bottom, c);
    }
    for (int y = std::max(top, 0); y <= std::min(bottom, kScreenHeight - 1); ++y) {
      SetPixel(left, y, c);
      SetPixel(right, y, c);
    }
    return;
  }
  // Clipping first bounds the number of steps below, however far away the end points are.
  if (!OnScreen(ax, ay) || !OnScreen(bx, by)) {
    double fx1 = ax, fy1 = ay, fx2 = bx, fy2 = by;
    if (!ClipSegmentToScreen(fx1, fy1, fx2, fy2)) return;
    ax = static_cast<int>(std::lround(fx1));
    ay = static_cast<int>(std::lround(fy1));
    bx = static_cast<int>(std::lround(fx2));
    by = static_cast<int>(std::lround(fy2));
  }
  // Bresenham, both end points included.
  const int dx = std::abs(bx - ax), sx = ax < bx ? 1 : -1;
  const int dy = -std::abs(by - ay), sy = ay < by ? 1 : -1;
  // From (0, 0) to (3, 1), dx = 3, dy = -1 and err starts at 2; the loop plots (0, 0), (1, 0), (2,
  // 1), (3, 1).
  int err = dx + dy;
  for (;;) {
    SetPixel(ax, ay, c);
    if (ax == bx && ay == by) break;
    // Both tests use the error from before the step, so one pass can move in x and y together.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      ax += sx;
    }
    if (e2 <= dx) {
      err += dx;
      ay += sy;
    }
  }
}

void Machine::PlotPixel(float x, float y, float colour) {
  Step();
  SetPixel(RoundToInt(x), RoundToInt(y), RoundToInt(colour) & 7);
  dirty_ = true;
}

void Machine::WritePort(int port, int value) {
  Step();
  // Port 0x68 sets mode flip-flop value / 2 to value % 2; 8 selects all 400 graphics lines,
  // which this screen always shows. The write has no other effect.
  Log(OperationRecord::Kind::kWritePort, {port, value & 0xFF, 0, 0});
}

}  // namespace aromatics
