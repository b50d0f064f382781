// Full-screen toggles asked for by key presses: at most one waits, and two are never made less
// than a minimum gap apart, so a burst of presses costs one toggle, not hundreds.
#pragma once

#include <cstdint>
#include <limits>

namespace aromatics {

// Without a window manager a toggle can block for a tenth of a second or more while the window
// system waits for an answer that never comes; hundreds of them would leave the program
// seconds behind its keys.
class FullScreenRequests {
 public:
  static constexpr int64_t kMinGapMicros = 500'000;
  static constexpr int64_t kNone = std::numeric_limits<int64_t>::max();

  // A press (never an auto-repeat) asks for a toggle; while one waits, further presses add none.
  void Ask() { pending_ = true; }
  // When the waiting toggle is due, or kNone.
  int64_t DueAt() const { return pending_ ? last_micros_ + kMinGapMicros : kNone; }
  // True when a toggle is to be made now; it then no longer waits.
  bool TakeIfDue(int64_t now_micros) {
    if (!pending_ || now_micros < DueAt()) return false;
    pending_ = false;
    last_micros_ = now_micros;
    return true;
  }

 private:
  bool pending_ = false;
  int64_t last_micros_ = std::numeric_limits<int64_t>::min() / 2;  // the first is due at once
};

}  // namespace aromatics
