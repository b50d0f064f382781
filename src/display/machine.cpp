// The emulated machine: text plane, graphics pages, keyboard, clock, random numbers, pauses.
#include "display/machine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "display/font.h"
#include "display/text.h"

namespace aromatics {

namespace {

// Shown for a character the font does not have: a hollow box, so it cannot go unnoticed.
constexpr std::array<uint8_t, kCellHeight> kMissingGlyph = {
    0x00, 0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00, 0x00, 0x00};

// For each byte of eight pixel bits, the eight pixels as a byte mask (0xFF where the glyph is set),
// leftmost pixel first in memory.
struct RowMasks {
  std::array<uint64_t, 256> mask{};
  RowMasks() {
    for (int bits = 0; bits < 256; ++bits) {
      uint8_t bytes[8];
      for (int x = 0; x < 8; ++x) bytes[x] = (bits & (0x80 >> x)) ? 0xFF : 0x00;
      std::memcpy(&mask[bits], bytes, 8);
    }
  }
};
const RowMasks kRowMasks;

}  // namespace

Machine::Machine(Host& host) : host_(host), random_(0) {}

bool Machine::Step() {
  if (!keyboard_.TrapRequested() || !step_hook_ || serving_trap_) return false;
  // While the hook runs the trap is held: a press meanwhile is served once, right after it.
  struct Held {
    bool& flag;
    explicit Held(bool& f) : flag(f) { flag = true; }
    ~Held() { flag = false; }
  } held(serving_trap_);
  while (keyboard_.TakeTrapRequest()) step_hook_();
  return true;
}

void Machine::Log(OperationRecord::Kind kind, std::array<int, 4> args) {
  if (op_log_) op_log_->push_back({kind, args});
}

void Machine::Pump() {
  if (!host_.PumpInput(keyboard_)) Terminate();
}

// ---------------------------------------------------------------- text screen

void Machine::ConfigureConsole() {
  Step();
  // 80 × 25, scroll area the whole screen, no function-key guide line, colour text.
  text_colour_ = 7;
  dirty_ = true;
}

void Machine::SetTextCursor(float column, float row) {
  Step();
  cursor_column_ = std::clamp(RoundToInt(column), 0, kTextColumns - 1);
  cursor_row_ = std::clamp(RoundToInt(row), 0, kTextRows - 1);
}

void Machine::SetTextColor(float colour) {
  Step();
  text_colour_ = RoundToInt(colour) & 7;
}

void Machine::ClearText() {
  TextCell blank;
  blank.attribute = attr::ForColour(text_colour_);
  text_.fill(blank);
  cursor_column_ = 0;
  cursor_row_ = 0;
  dirty_ = true;
  drawn_valid_ = false;
}

// Text past the last row scrolls the whole screen up by one row.
static void ScrollUp(std::array<TextCell, kTextColumns * kTextRows>& text, uint8_t attribute) {
  std::move(text.begin() + kTextColumns, text.end(), text.begin());
  TextCell blank;
  blank.attribute = attribute;
  std::fill(text.end() - kTextColumns, text.end(), blank);
}

void Machine::PutCharacter(char32_t ch) {
  const uint8_t attribute = attr::ForColour(text_colour_);
  const bool half = IsHalfWidth(ch);
  if (!half && cursor_column_ == kTextColumns - 1) {
    cursor_column_ = kTextColumns;  // a full-width character never splits across rows
  }
  if (cursor_column_ >= kTextColumns) {
    cursor_column_ = 0;
    if (++cursor_row_ >= kTextRows) {
      ScrollUp(text_, attribute);
      cursor_row_ = kTextRows - 1;
    }
  }
  TextCell* cell = &text_[cursor_row_ * kTextColumns + cursor_column_];
  if (half) {
    cell->ch = ch;
    cell->attribute = attribute;
    cell->part = TextCell::Part::kSingle;
    if (ch == U' ') {
      cell->glyph.fill(0);
    } else if (const uint8_t* g = HalfWidthGlyph(ch)) {
      std::memcpy(cell->glyph.data(), g, kCellHeight);
    } else {
      cell->glyph = kMissingGlyph;
    }
    ++cursor_column_;
  } else {
    const uint8_t* g = FullWidthGlyph(ch);
    for (int half_index = 0; half_index < 2; ++half_index) {
      TextCell& c = cell[half_index];
      c.ch = ch;
      c.attribute = attribute;
      c.part = half_index == 0 ? TextCell::Part::kLeftHalf : TextCell::Part::kRightHalf;
      for (int y = 0; y < kCellHeight; ++y) {
        c.glyph[y] = g ? g[y * 2 + half_index] : kMissingGlyph[y];
      }
    }
    cursor_column_ += 2;
  }
  dirty_ = true;
  drawn_valid_ = false;
}

void Machine::PutText(std::string_view text, bool line_end) {
  Step();
  for (char32_t ch : DecodeUtf8(text)) PutCharacter(ch);
  if (cursor_column_ >= kTextColumns) {
    cursor_column_ = 0;
    ++cursor_row_;
  }
  if (line_end) {
    cursor_column_ = 0;
    ++cursor_row_;
  }
  if (cursor_row_ >= kTextRows) {
    ScrollUp(text_, attr::ForColour(text_colour_));
    cursor_row_ = kTextRows - 1;
    drawn_valid_ = false;
  }
}

void Machine::ClearScreen(int mode) {
  Step();
  Log(OperationRecord::Kind::kClearScreen, {mode, 0, 0, 0});
  if (mode == 1 || mode == 3) ClearText();
  if (mode == 2 || mode == 3) {
    GraphicsPage& page = pages_[active_page_];
    for (int y = viewport_y1_; y <= viewport_y2_; ++y) {
      std::fill_n(page.begin() + y * kScreenWidth + viewport_x1_, viewport_x2_ - viewport_x1_ + 1,
                  uint8_t{0});
    }
    dirty_ = true;
  }
}

void Machine::SetCellAttribute(float column, float row, float attribute) {
  Step();
  const int c = RoundToInt(column), r = RoundToInt(row);
  if (c < 0 || c >= kTextColumns || r < 0 || r >= kTextRows) return;
  text_[r * kTextColumns + c].attribute = static_cast<uint8_t>(RoundToInt(attribute) & 0xFF);
  dirty_ = true;
  drawn_valid_ = false;
}

// ---------------------------------------------------------------- keyboard

std::string Machine::PollKey() {
  Step();
  Pump();
  Step();
  std::string ch = keyboard_.TakeChar();
  if (!ch.empty()) return ch;
  PresentIfDue(false);
  const int64_t now = host_.NowMicros();
  int64_t deadline = now + 1'000'000;
  if (HasVisibleBlink()) deadline = std::min(deadline, NextBlinkChange(now));
  if (dirty_) deadline = std::min(deadline, std::max(now, last_present_ + kPresentIntervalMicros));
  host_.WaitUntil(deadline, WaitReason::kKeyWait);
  Pump();
  PresentIfDue(false);
  if (keyboard_.TrapRequested() && !serving_trap_) return {};  // served first, at the next step
  return keyboard_.TakeChar();
}

int Machine::KeyRowState(int row) {
  Step();
  Pump();
  return keyboard_.RowState(row);
}

void Machine::IdleTick() {
  Step();
  Pump();
  PresentIfDue(false);
  host_.WaitUntil(host_.NowMicros() + kPresentIntervalMicros, WaitReason::kClockWait);
  Pump();
}

// ---------------------------------------------------------------- clock, random, pause

std::string Machine::ClockText() {
  Step();
  const WallClock w = host_.WallClockNow();
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", std::clamp(w.hours, 0, 99),
                std::clamp(w.minutes, 0, 99), std::clamp(w.seconds, 0, 99));
  return buffer;
}

void Machine::SeedRandom(int seed) {
  Step();
  random_.seed(static_cast<uint32_t>(seed));
}

float Machine::NextRandom() {
  Step();
  // 24 random bits: exactly representable in single precision, so always below 1.
  return static_cast<float>(random_() >> 8) * (1.0f / 16777216.0f);
}

void Machine::Pause(float turns) {
  Step();
  const int n = RoundToInt(turns);
  Log(OperationRecord::Kind::kPause, {n, 0, 0, 0});
  if (n <= 0) return;
  int64_t deadline = host_.NowMicros() + static_cast<int64_t>(n) * kPauseTurnMicros;
  for (;;) {
    Pump();
    const int64_t before = host_.NowMicros();
    // The quit question's time does not count against the pause.
    if (Step()) deadline += host_.NowMicros() - before;
    const int64_t now = host_.NowMicros();
    if (now >= deadline) break;
    PresentIfDue(false);
    int64_t wake = deadline;
    if (HasVisibleBlink()) wake = std::min(wake, NextBlinkChange(now));
    if (dirty_) wake = std::min(wake, std::max(now + 1, last_present_ + kPresentIntervalMicros));
    host_.WaitUntil(wake, WaitReason::kPause);
  }
}

void Machine::Restart() {
  keyboard_.ArmTrap(false);
  keyboard_.TakeTrapRequest();
  random_.seed(0);
  throw RestartRequest{};
}

void Machine::Terminate() {
  keyboard_.ArmTrap(false);
  keyboard_.TakeTrapRequest();
  // The platform's default screen: 80 × 25, white text, cleared, both pages blank.
  text_colour_ = 7;
  ClearText();
  for (auto& page : pages_) page.fill(0);
  viewport_x1_ = viewport_y1_ = 0;
  viewport_x2_ = kScreenWidth - 1;
  viewport_y2_ = kScreenHeight - 1;
  active_page_ = 0;
  display_value_ = 1;
  PresentIfDue(true);
  throw TerminateRequest{};
}

// ---------------------------------------------------------------- graphics

void Machine::SetScreen(std::optional<int> mode, std::optional<int> switch_value,
                        std::optional<int> active, std::optional<int> display) {
  Step();
  Log(OperationRecord::Kind::kSetScreen,
      {mode.value_or(-1), switch_value.value_or(-1), active.value_or(-1), display.value_or(-1)});
  if (active && (*active == 0 || *active == 1)) active_page_ = *active;
  if (display && *display >= 0 && *display <= 255) {
    display_value_ = *display;
    dirty_ = true;
  }
}

int Machine::ShownPage() const {
  if ((display_value_ & 1) == 0) return -1;
  return (display_value_ >> 4) & 1;
}

void Machine::SetViewport(float x1, float y1, float x2, float y2) {
  Step();
  int ax = std::clamp(RoundToInt(x1), 0, kScreenWidth - 1);
  int bx = std::clamp(RoundToInt(x2), 0, kScreenWidth - 1);
  int ay = std::clamp(RoundToInt(y1), 0, kScreenHeight - 1);
  int by = std::clamp(RoundToInt(y2), 0, kScreenHeight - 1);
  viewport_x1_ = std::min(ax, bx);
  viewport_x2_ = std::max(ax, bx);
  viewport_y1_ = std::min(ay, by);
  viewport_y2_ = std::max(ay, by);
}

void Machine::SetPixel(int x, int y, int colour) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
  pages_[active_page_][static_cast<size_t>(y) * kScreenWidth + x] = static_cast<uint8_t>(colour);
}

namespace {

// Clips the segment to the screen (Liang–Barsky); false when nothing of it is on screen.
bool ClipToScreen(double& x1, double& y1, double& x2, double& y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1, kScreenWidth - 1 - x1, y1, kScreenHeight - 1 - y1};
  for (int i = 0; i < 4; ++i) {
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
  const double ox = x1, oy = y1;
  x1 = ox + t0 * dx;
  y1 = oy + t0 * dy;
  x2 = ox + t1 * dx;
  y2 = oy + t1 * dy;
  return true;
}

bool OnScreen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

}  // namespace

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
  if (!OnScreen(ax, ay) || !OnScreen(bx, by)) {
    double fx1 = ax, fy1 = ay, fx2 = bx, fy2 = by;
    if (!ClipToScreen(fx1, fy1, fx2, fy2)) return;
    ax = static_cast<int>(std::lround(fx1));
    ay = static_cast<int>(std::lround(fy1));
    bx = static_cast<int>(std::lround(fx2));
    by = static_cast<int>(std::lround(fy2));
  }
  // Bresenham, both end points included.
  const int dx = std::abs(bx - ax), sx = ax < bx ? 1 : -1;
  const int dy = -std::abs(by - ay), sy = ay < by ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    SetPixel(ax, ay, c);
    if (ax == bx && ay == by) break;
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

// Buffer layout: word 0 the width, word 1 the height (the four-byte header), then the three
// bit planes (blue, red, green: bits 0, 1, 2 of the colour), each h rows of ⌈w / 8⌉ bytes,
// bit 7 the leftmost pixel, two bytes to a word with the earlier byte in the low half.
namespace {

uint8_t BufferByte(const ImageBuffer& buffer, size_t index) {
  const auto word = static_cast<uint16_t>(buffer[2 + index / 2]);
  return static_cast<uint8_t>(index % 2 == 0 ? word & 0xFF : word >> 8);
}

void SetBufferByte(ImageBuffer& buffer, size_t index, uint8_t value) {
  auto word = static_cast<uint16_t>(buffer[2 + index / 2]);
  word = index % 2 == 0 ? static_cast<uint16_t>((word & 0xFF00) | value)
                        : static_cast<uint16_t>((word & 0x00FF) | (value << 8));
  buffer[2 + index / 2] = static_cast<int16_t>(word);
}

}  // namespace

bool Machine::CaptureImage(float x1, float y1, float x2, float y2, ImageBuffer& buffer) {
  Step();
  const int ax = RoundToInt(x1), ay = RoundToInt(y1), bx = RoundToInt(x2), by = RoundToInt(y2);
  const int left = std::min(ax, bx), top = std::min(ay, by);
  const int w = std::abs(bx - ax) + 1, h = std::abs(by - ay) + 1;
  Log(OperationRecord::Kind::kCaptureImage, {left, top, w, h});
  if (w > kScreenWidth || h > kScreenHeight || ImageBytesNeeded(w, h) > buffer.size() * 2) {
    return false;
  }
  buffer[0] = static_cast<int16_t>(w);
  buffer[1] = static_cast<int16_t>(h);
  const size_t row_bytes = static_cast<size_t>((w + 7) / 8);
  const GraphicsPage& page = pages_[active_page_];
  for (int plane = 0; plane < 3; ++plane) {
    for (int y = 0; y < h; ++y) {
      for (size_t b = 0; b < row_bytes; ++b) {
        uint8_t bits = 0;
        for (int k = 0; k < 8; ++k) {
          const int x = static_cast<int>(b) * 8 + k;
          if (x >= w) break;
          const int px = left + x, py = top + y;
          if (!OnScreen(px, py)) continue;
          if ((page[static_cast<size_t>(py) * kScreenWidth + px] >> plane) & 1) {
            bits |= static_cast<uint8_t>(0x80 >> k);
          }
        }
        SetBufferByte(buffer, (static_cast<size_t>(plane) * h + y) * row_bytes + b, bits);
      }
    }
  }
  return true;
}

void Machine::PasteImage(float x, float y, const ImageBuffer& buffer, int mode) {
  Step();
  const int left = RoundToInt(x), top = RoundToInt(y);
  Log(OperationRecord::Kind::kPasteImage,
      {left, top, mode, static_cast<int>(reinterpret_cast<uintptr_t>(buffer.data()) & 0x7FFFFFFF)});
  if (buffer.size() < 2) return;
  const int w = buffer[0], h = buffer[1];
  if (w <= 0 || h <= 0 || ImageBytesNeeded(w, h) > buffer.size() * 2) return;
  const size_t row_bytes = static_cast<size_t>((w + 7) / 8);
  const size_t plane_bytes = row_bytes * static_cast<size_t>(h);
  GraphicsPage& page = pages_[active_page_];
  for (int yy = 0; yy < h; ++yy) {
    const int py = top + yy;
    if (py < 0 || py >= kScreenHeight) continue;
    uint8_t* line = page.data() + static_cast<size_t>(py) * kScreenWidth;
    for (size_t b = 0; b < row_bytes; ++b) {
      const size_t index = static_cast<size_t>(yy) * row_bytes + b;
      const unsigned blue = BufferByte(buffer, index);
      const unsigned red = BufferByte(buffer, plane_bytes + index);
      const unsigned green = BufferByte(buffer, 2 * plane_bytes + index);
      const int first = left + static_cast<int>(b) * 8;
      if (mode == 4 && static_cast<int>(b) * 8 + 8 <= w && first >= 0 &&
          first + 8 <= kScreenWidth) {
        // Eight whole pixels on the screen: all colour numbers at once.
        constexpr uint64_t kOnes = 0x0101010101010101ull;
        const uint64_t colours = (kRowMasks.mask[blue] & kOnes) |
                                 ((kRowMasks.mask[red] & kOnes) << 1) |
                                 ((kRowMasks.mask[green] & kOnes) << 2);
        uint64_t pixels;
        std::memcpy(&pixels, line + first, 8);
        pixels ^= colours;
        std::memcpy(line + first, &pixels, 8);
        continue;
      }
      for (int k = 0; k < 8; ++k) {
        const int xx = static_cast<int>(b) * 8 + k;
        const int px = left + xx;
        if (xx >= w) break;
        if (px < 0 || px >= kScreenWidth) continue;
        const unsigned bit = 7 - k;
        const auto colour = static_cast<uint8_t>(((blue >> bit) & 1) | (((red >> bit) & 1) << 1) |
                                                 (((green >> bit) & 1) << 2));
        uint8_t& p = line[px];
        switch (mode) {
          case 0:
            p = colour;
            break;  // PSET
          case 1:
            p = static_cast<uint8_t>(~colour & 7);
            break;  // PRESET
          case 2:
            p = static_cast<uint8_t>(p | colour);
            break;  // OR
          case 3:
            p = static_cast<uint8_t>(p & colour);
            break;  // AND
          default:
            p = static_cast<uint8_t>(p ^ colour);
            break;  // XOR
        }
      }
    }
  }
  dirty_ = true;
}

void Machine::DrawKanji(float x, float y, float jis_code, int mode, float foreground,
                        float background) {
  Step();
  const int left = RoundToInt(x), top = RoundToInt(y), code = RoundToInt(jis_code);
  Log(OperationRecord::Kind::kDrawKanji, {left, top, code, mode});
  const uint8_t* glyph = JisGlyph(static_cast<uint16_t>(code & 0xFFFF));
  const int fg = RoundToInt(foreground) & 7, bg = RoundToInt(background) & 7;
  for (int row = 0; row < 16; ++row) {
    const int bits = glyph ? (glyph[row * 2] << 8) | glyph[row * 2 + 1] : 0;
    for (int col = 0; col < 16; ++col) {
      const bool on = (bits >> (15 - col)) & 1;
      if (on) {
        SetPixel(left + col, top + row, fg);
      } else if (mode == 0) {
        SetPixel(left + col, top + row, bg);
      }
    }
  }
  dirty_ = true;
}

void Machine::WritePort(int port, int value) {
  Step();
  // Port 0x68 sets mode flip-flop value / 2 to value % 2; 8 selects all 400 graphics lines.
  if (port == 0x68) port68_ = value & 0xFF;
}

// ---------------------------------------------------------------- composition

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

void Machine::ComposeFrame(Frame& frame) const {
  ComposeFrame(frame, host_.NowMicros());
}

namespace {}  // namespace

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
