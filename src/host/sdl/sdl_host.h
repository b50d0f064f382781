// The desktop host: an SDL2 window showing the machine's screen, and the PC key map.
#pragma once

#include <memory>
#include <string>

#include "display/host.h"

namespace aromatics {

class SdlHost : public Host {
 public:
  SdlHost();
  ~SdlHost() override;
  // Opens the window; on failure returns false and sets `error` to one line.
  bool Open(std::string& error);

  bool PumpInput(Keyboard& keyboard) override;
  int64_t NowMicros() override;
  WallClock WallClockNow() override;
  void WaitUntil(int64_t deadline_micros, WaitReason reason) override;
  void Present(const Frame& frame) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace aromatics
