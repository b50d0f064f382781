// What a host may read of the machine's screen besides the frames it is presented: the text
// plane with its cursor and colour, which page is active and shown, and the picture composed at
// any moment. Read-only; the machine is one.
#pragma once

#include <cstdint>

#include "display/frame.h"
#include "display/screen_meaning.h"
#include "display/text_cell.h"

namespace aromatics {

class ScreenView {
 public:
  virtual const TextCell& CellAt(int column, int row) const = 0;
  virtual int CursorColumn() const = 0;
  virtual int CursorRow() const = 0;
  virtual int TextColor() const = 0;
  virtual int ActivePage() const = 0;
  // The display value SetScreen set: whether the graphics are on and which page is shown.
  virtual int DisplayValue() const = 0;
  // Composes the shown page under the text plane at the given moment (for blinking).
  virtual void ComposeFrame(Frame& frame, int64_t now_micros) const = 0;
  // What the screen means as the drawing layers have it now (Host::DescribeScreen tells it at
  // the next wait).
  virtual const ScreenMeaning& Meaning() const = 0;

 protected:
  ~ScreenView() = default;
};

}  // namespace aromatics
