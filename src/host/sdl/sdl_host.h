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

  // Opens the window; on failure returns false and sets `error` to one line naming the reason.
  bool Open(std::string& error);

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
