// The desktop host: an SDL2 window showing the machine's screen and feeding it the PC's keys.
#pragma once

#include <cstdint>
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
    bool full_screen = false;
    int scale = 0;  // the window's size in multiples of the screen; 0: the largest that fits
  };
  // Opens the window; on failure returns false and sets `error` to one line naming the reason.
  // A scale larger than the display is refused before any window opens, with the largest
  // scale that fits named and `scale_refused` set.
  bool Open(const WindowOptions& options, std::string& error, bool* scale_refused = nullptr);
  bool Open(std::string& error) { return Open(WindowOptions{}, error); }

  bool PumpInput(Keyboard& keyboard) override;
  int64_t NowMicros() override;
  WallClock WallClockNow() override;
  void WaitUntil(int64_t deadline_micros, WaitReason reason) override;
  void Present(const Frame& frame, std::span<const Rect> changed) override;

  // For tests: the SDL id of the window, whether it is full screen, and the picture the window
  // shows now (0xRRGGBB per pixel of the window's drawable area).
  uint32_t WindowId() const;
  bool FullScreen() const;
  bool ReadScreen(std::vector<uint32_t>& rgb, int& width, int& height);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace aromatics
