// A minimal host for unit tests and benchmarks: a clock that jumps to each deadline, key events at
// set times.
#pragma once

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "display/host.h"

namespace aromatics::testing {

class FakeHost : public Host {
 public:
  // Runs `event` on the keyboard at the first input pump at or after `at_micros`.
  void At(int64_t at_micros, std::function<void(Keyboard&)> event) {
    events_.emplace(at_micros, std::move(event));
  }
  bool PumpInput(Keyboard& keyboard) override {
    ++pumps;
    while (!events_.empty() && events_.begin()->first <= now) {
      auto event = std::move(events_.begin()->second);
      events_.erase(events_.begin());
      event(keyboard);
    }
    return !closed;
  }
  int64_t NowMicros() override { return now; }
  WallClock WallClockNow() override { return wall; }
  // The wall clock's seconds would change at each whole second of the fake's time.
  int64_t NextWallClockSecondMicros() override { return (now / 1'000'000 + 1) * 1'000'000; }
  void WaitUntil(int64_t deadline, WaitReason reason) override {
    waits.push_back(reason);
    deadlines.push_back(deadline);
    int64_t next = deadline;
    if (!events_.empty() && events_.begin()->first < next) next = events_.begin()->first;
    if (next > now) now = next;
    if (reason == WaitReason::kKeyWait && events_.empty()) ++idle_key_waits;
  }
  // Keeps its own copy of the picture up to date from the changed rectangles only, as a window
  // host does.
  void Present(const Frame& frame, std::span<const Rect> changed) override {
    ++presents;
    last_changed.assign(changed.begin(), changed.end());
    for (const Rect& r : changed) {
      for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
          const size_t at = static_cast<size_t>(y) * kScreenWidth + x;
          shown.pixels[at] = frame.pixels[at];
        }
      }
    }
  }

  void CourseInProgress(bool in_progress) override {
    course_in_progress.push_back({now, in_progress});
  }

  int64_t now = 0;
  WallClock wall{10, 20, 30};
  // Every CourseInProgress call: when, and what it said.
  std::vector<std::pair<int64_t, bool>> course_in_progress;
  bool closed = false;
  int pumps = 0, presents = 0, idle_key_waits = 0;
  std::vector<WaitReason> waits;
  std::vector<int64_t> deadlines;  // of every wait, in order
  Frame shown;
  std::vector<Rect> last_changed;

 private:
  std::multimap<int64_t, std::function<void(Keyboard&)>> events_;
};

}  // namespace aromatics::testing
