// The desktop host: an SDL2 window showing the machine's screen and feeding it the PC's keys.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/host.h"

namespace aromatics {

class SdlHost : public Host {
 public:
  SdlHost();
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  struct WindowOptions {
    bool start_full_screen = false;  // the window opens in full screen
    int scale = 0;  // the window's size in multiples of the screen; 0: the largest that fits
    bool integer_scale = false;  // whole scales only, never a sharp picture
  };
  // Each step returns false on failure and sets `error` to one line naming the reason.
  // Starts the video on a driver that shows windows.
  bool OpenDisplay(std::string& error);
  // Once the display is open: the largest whole scale at which the screen fits it, in a window
  // (with room for a title bar) or in full screen (the whole display); and whether the display
  // is smaller than the screen, so that no window can show it whole.
  int LargestScale(bool full_screen = false) const;
  bool DisplayTooSmall() const;
  // Opens the window on the open display. A display smaller than the screen, and a scale larger
  // than LargestScale, are refused before any window opens, the largest scale that fits named.
  // Full screen is made before the window first shows.
  bool OpenWindow(const WindowOptions& options, std::string& error);
  // Both steps.
  bool Open(const WindowOptions& options, std::string& error) {
    return OpenDisplay(error) && OpenWindow(options, error);
  }
  bool Open(std::string& error) { return Open(WindowOptions{}, error); }

  bool PumpInput(Keyboard& keyboard) override;
  int64_t NowMicros() override;
  WallClock WallClockNow() override;
  int64_t NextWallClockSecondMicros() override;
  void WaitUntil(int64_t deadline_micros, WaitReason reason) override;
  void Present(const Frame& frame, std::span<const Rect> changed) override;
  // Each record of the screen's meaning goes to the listener set (the result report).
  void DescribeScreen(const ScreenMeaning& meaning) override;
  void SetMeaningListener(std::function<void(const ScreenMeaning&)> listener) {
    meaning_listener_ = std::move(listener);
  }

  // For tests: the SDL id of the window, whether it is full screen, and the picture the window
  // shows now (0xRRGGBB per pixel of the window's drawable area).
  uint32_t WindowId() const;
  bool FullScreen() const;
  bool ReadScreen(std::vector<uint32_t>& rgb, int& width, int& height);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::function<void(const ScreenMeaning&)> meaning_listener_;
};

}  // namespace aromatics
