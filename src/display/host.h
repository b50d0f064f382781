// The Host interface: the only door from the emulated machine to the outside world.
#pragma once

#include <cstdint>
#include <span>

#include "display/frame.h"
#include "display/keyboard.h"
#include "display/screen_meaning.h"
#include "display/screen_view.h"

namespace aromatics {

struct WallClock {
  int hours = 0, minutes = 0, seconds = 0;
};

// Why the machine is waiting; a scripted host may act on key waits.
enum class WaitReason { kPause, kKeyWait, kClockWait };

class Host {
 public:
  virtual ~Host() = default;
  // Delivers the key events that arrived since the last call into the keyboard.
  // Returns false once the user has asked to close the program (window close button).
  virtual bool PumpInput(Keyboard& keyboard) = 0;
  // Monotonic time in microseconds.
  virtual int64_t NowMicros() = 0;
  virtual WallClock WallClockNow() = 0;
  // The monotonic time (µs) at which the wall clock's seconds next change: until then a reading
  // of the wall clock gives what it gave before.
  virtual int64_t NextWallClockSecondMicros() = 0;
  // Sleeps until the deadline (monotonic µs) or until input arrives, whichever is first.
  virtual void WaitUntil(int64_t deadline_micros, WaitReason reason) = 0;
  // Shows a newly composed frame. `changed` lists the rectangles (disjoint, on the screen) where it
  // differs from the frame presented before; the first present names the whole screen. The frame
  // is only valid during the call.
  virtual void Present(const Frame& frame, std::span<const Rect> changed) = 0;
  // The screen of the machine this host serves, told once when the machine is made and valid
  // while it lives: for a host that reads the text plane or composes a picture of its own (a
  // shot at any moment, the text of every present). A host that only shows frames ignores it.
  virtual void ConnectScreen(const ScreenView& screen) { (void)screen; }
  // The learner has left the title screen and works at a course (true), or the program has gone
  // back to its opening (false): a host whose window can be closed by a stray key or gesture
  // asks before it is closed while a course would be lost. Most hosts need not know.
  virtual void CourseInProgress(bool in_progress) { (void)in_progress; }
  // What the screen now shows, in the program's own texts (display/screen_meaning.h): told at
  // the machine's waits, where it presents, whenever the record differs from the one told
  // before. For hosts that describe the screen to assistive technology, write it beside a shot
  // or keep a result card of the run; the record is only valid during the call.
  virtual void DescribeScreen(const ScreenMeaning& meaning) { (void)meaning; }
};

}  // namespace aromatics
