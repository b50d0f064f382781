// The browser host: the machine's screen on the page's canvas, keys from the page, waits that
// yield to the browser (emscripten's ASYNCIFY) and wake early on a key.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "display/host.h"
#include "host/common/result_card.h"
#include "host/common/screen_description.h"
#include "host/common/wall_clock.h"
#include "host/input/key_input.h"

namespace aromatics {

class WebHost : public Host {
 public:
  WebHost();
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  bool PumpInput(Keyboard& keyboard) override;
  int64_t NowMicros() override;
  WallClock WallClockNow() override;
  int64_t NextWallClockSecondMicros() override;
  void WaitUntil(int64_t deadline_micros, WaitReason reason) override;
  // Converts only the changed rectangles; the page draws them when the program next waits.
  void Present(const Frame& frame, std::span<const Rect> changed) override;
  // The screen's lines become the page's hidden text; what happened, its live regions. When a
  // course comes to its end, the page shows its result card.
  void DescribeScreen(const ScreenMeaning& meaning) override;
  // Leaving the page asks first while a course is under way.
  void CourseInProgress(bool in_progress) override;

  // Whether the learner's setting asks for less motion (blinking text shown steadily), and
  // what to do when that setting changes (told during PumpInput).
  static bool LessMotion();
  void OnMotionSetting(std::function<void(bool less_motion)> changed);

  // The page shows that the program has ended (with the reason, for a program error) and offers
  // to start again; returns once the learner has asked for that.
  static void ShowEndedAndAwaitStart(const std::string& error);

 private:
  void PresentArea(const Frame& frame, const Rect& area);
  void ShowCard();

  KeyInput input_;
  std::function<void(bool)> on_motion_setting_;
  ScreenAnnouncer announcer_;
  // What happened to each problem of the course under way.
  ResultCard card_;
  WallClockSource wall_clock_;
  double start_ms_;
};

}  // namespace aromatics
