// The emulated PC-98-class machine: text plane with attributes, two graphics pages, keyboard,
// clock, random numbers and pauses. Every operation is a step boundary. Its definition is split
// by concern: machine.cpp (steps, restart, terminate), text_plane.cpp, waits.cpp, graphics.cpp,
// image_planes.cpp, kanji.cpp and presenting.cpp; its compositor (compositor.h) composes the
// picture.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "display/compositor.h"
#include "display/frame.h"
#include "display/host.h"
#include "display/keyboard.h"
#include "display/screen_meaning.h"
#include "display/screen_view.h"
#include "display/text_cell.h"

namespace aromatics {

// One Pause turn lasts this long; Pause(n) takes n turns.
constexpr int64_t kPauseTurnMicros = 150;
// While the machine waits, a changed screen is shown at most this often.
constexpr int64_t kPresentIntervalMicros = 16'667;

// An image buffer of 16-bit words as the program declares it (20001 elements for the ring images).
using ImageBuffer = std::vector<int16_t>;
constexpr size_t kRingImageWords = 20001;
// Bytes a captured rectangle of w × h pixels needs: three bit planes and a four-byte header.
constexpr size_t ImageBytesNeeded(int w, int h) {
  return static_cast<size_t>((w + 7) / 8) * 3 * static_cast<size_t>(h) + 4;
}

enum class LineKind { kLine, kBox, kFilledBox };

// What ClearScreen clears.
enum class ClearMode { kText = 1, kGraphics = 2, kTextAndGraphics = 3 };
// How PasteImage combines each pixel of the image with the page's: the image's colour, its
// complement, or the colour numbers joined by or, and or exclusive or.
enum class PasteMode { kSet = 0, kInverse = 1, kOr = 2, kAnd = 3, kXor = 4 };
// How DrawKanji draws: the glyph's whole square (the rest in the background colour), or only
// the glyph's own pixels.
enum class KanjiMode { kOpaque = 0, kGlyphOnly = 1 };

// SetScreen's values. The page arguments are page numbers, 0 or 1; the screen switch (0, 1 or
// 2) has no visible effect.
namespace screen {
constexpr int kMode640x400 = 3;  // the screen mode: 640 × 400, eight colours, two pages
// Display values: bit 0 turns the graphics on, bit 4 picks the page shown.
constexpr int kShowNothing = 0;
constexpr int kShowPage0 = 1;
constexpr int kShowPage1 = 17;
}  // namespace screen

// Thrown by Restart and Terminate; caught where the program is run.
struct RestartRequest {};
struct TerminateRequest {};

// What the machine did, for tests that check the order of screen switches and pauses.
struct OperationRecord {
  enum class Kind {
    kSetScreen,
    kPause,
    kClearScreen,
    kPasteImage,
    kCaptureImage,
    kDrawKanji,
    kWritePort,
  };
  Kind kind;
  std::array<int, 4> args;  // -1 for an absent SetScreen argument
};

class Machine final : public ScreenView {
 public:
  explicit Machine(Host& host);
  // One machine, one screen: its compositor looks at its own planes.
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // The f·1 trap's routine, run at the next step boundary after an f·1 press. While it runs the
  // trap is held: further presses are remembered once and served as soon as it has returned.
  void SetStepHook(std::function<void()> hook) { step_hook_ = std::move(hook); }
  // A step boundary: serves a waiting f·1 request now; true when the hook ran.
  bool Step();

  // Text screen.
  void ConfigureConsole();
  void SetTextCursor(float column, float row);
  void SetTextColor(float colour);
  void PutText(std::string_view text, bool line_end = true);
  void ClearScreen(ClearMode mode);
  void SetCellAttribute(float column, float row, float attribute);

  // Keyboard.
  std::string PollKey();
  int KeyRowState(int row);
  // Waits through the host between two readings of the wall clock: until its seconds change,
  // a key comes or the screen is due to change (a blink, a frame not yet shown).
  void IdleTick();

  // Clock, random numbers, pauses.
  std::string ClockText();
  void SeedRandom(int seed);
  float NextRandom();
  void Pause(float turns);

  [[noreturn]] void Restart();
  [[noreturn]] void Terminate();

  // Graphics.
  void SetScreen(std::optional<int> mode, std::optional<int> switch_value = std::nullopt,
                 std::optional<int> active = std::nullopt,
                 std::optional<int> display = std::nullopt);
  void SetViewport(float x1, float y1, float x2, float y2);
  void DrawLine(float x1, float y1, float x2, float y2, float colour, LineKind kind);
  void PlotPixel(float x, float y, float colour);
  // Refuses (returns false, writes nothing) a rectangle that does not fit the buffer.
  bool CaptureImage(float x1, float y1, float x2, float y2, ImageBuffer& buffer);
  void PasteImage(float x, float y, const ImageBuffer& buffer, PasteMode mode);
  void DrawKanji(float x, float y, float jis_code, KanjiMode mode, float foreground,
                 float background);
  void WritePort(int port, int value);

  // The f·1 trap binding.
  void ArmQuitTrap(bool armed) { keyboard_.ArmTrap(armed); }
  // Steady blinking, for learners who ask for less motion (a reduced-motion setting, a command
  // line option): blinking text shows steadily in its visible phase, at every moment and in
  // every composed frame; the rest of the screen is unchanged, and waits no longer wake for
  // blink changes. Off by default, as on the original screen. May be switched at any time.
  void SetSteadyBlink(bool steady);
  bool SteadyBlink() const { return compositor_.SteadyBlink(); }
  // Tells the host whether a course is under way (Host::CourseInProgress).
  void SetCourseInProgress(bool in_progress) { host_.CourseInProgress(in_progress); }

  // The screen's meaning, kept by the layers that draw: editing it marks it for the host, which
  // is told at the next wait if it then differs from what it was told before.
  ScreenMeaning& EditMeaning() {
    meaning_edited_ = true;
    return meaning_;
  }
  const ScreenMeaning& Meaning() const override { return meaning_; }

  // Inspection, for hosts and tests.
  Keyboard& keyboard() { return keyboard_; }
  const TextCell& CellAt(int column, int row) const override {
    return text_[row * kTextColumns + column];
  }
  uint8_t PixelAt(int page, int x, int y) const {
    return pages_[page][static_cast<size_t>(y) * kScreenWidth + x];
  }
  const GraphicsPage& Page(int page) const { return pages_[page]; }
  int ActivePage() const override { return active_page_; }
  int DisplayValue() const override { return display_value_; }
  // The page on view, or -1 when the display value shows no graphics.
  int ShownPage() const;
  int TextColor() const override { return text_colour_; }
  int CursorColumn() const override { return cursor_column_; }
  int CursorRow() const override { return cursor_row_; }
  // Composes the shown page under the text plane at the given moment (for blinking).
  void ComposeFrame(Frame& frame, int64_t now_micros) const override;
  void SetOperationLog(std::vector<OperationRecord>* log) { op_log_ = log; }

 private:
  void Log(OperationRecord::Kind kind, std::array<int, 4> args);
  void Pump();
  void PresentIfDue(bool force);
  // Tells the host the screen's meaning when it was edited and differs from the one last told.
  void DescribeIfChanged();
  bool HasVisibleBlink() const;
  // True when blinking glyphs are on screen and steady blinking is off.
  bool BlinkChangesPicture() const;
  // The text of a row (or of every row) changed.
  void TextRowChanged(int row);
  void AllTextChanged();
  // Lines y0..y1 of the active page were written.
  void PageLinesWritten(int y0, int y1);
  // The rectangles where `next` differs from the picture on view within the given bands, into
  // `out`; returns how many.
  int ChangesFromShown(const Frame& next, uint32_t bands, std::array<Rect, kTextRows>& out);
  // The same where `next` differs from the bands `last` (one pointer a band).
  static int ChangedRects(const std::array<const uint8_t*, kTextRows>& last, const Frame& next,
                          uint32_t bands, std::array<Rect, kTextRows>& out);
  // When a wait that must end by `limit` wakes: earlier for a blink change or a present due.
  int64_t NextWake(int64_t now, int64_t limit) const;
  void SetPixel(int x, int y, int colour);
  void ClearText();
  void PutCharacter(char32_t ch);

  Host& host_;
  Keyboard keyboard_;
  std::function<void()> step_hook_;
  bool serving_trap_ = false;
  std::vector<OperationRecord>* op_log_ = nullptr;

  std::array<TextCell, kTextColumns * kTextRows> text_{};
  int text_colour_ = 7;
  int cursor_column_ = 0;
  int cursor_row_ = 0;

  std::array<GraphicsPage, kGraphicsPages> pages_{};
  int active_page_ = 0;
  int display_value_ = 1;
  int viewport_x1_ = 0, viewport_y1_ = 0, viewport_x2_ = kScreenWidth - 1,
      viewport_y2_ = kScreenHeight - 1;

  std::mt19937 random_;

  // The picture of the text plane over the shown page. Composing only brings a cache up to
  // date, so a look at the screen that changes nothing (ComposeFrame) may compose.
  mutable Compositor compositor_{text_, pages_};

  bool dirty_ = true;
  int64_t last_present_ = INT64_MIN / 2;
  bool last_blink_hidden_ = false;
  bool presented_any_ = false;
  // The rectangles found between two pictures shown one after the other, by the names of their
  // contents.
  struct KnownChange {
    uint64_t from = 0, to = 0;
    int count = 0;
    std::array<Rect, kTextRows> rects{};
  };
  std::array<KnownChange, 2> known_changes_{};
  size_t next_known_change_ = 0;

  ScreenMeaning meaning_;
  ScreenMeaning told_meaning_;  // what the host was told last
  bool meaning_edited_ = false;
};

}  // namespace aromatics
