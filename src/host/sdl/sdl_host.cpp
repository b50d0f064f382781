// Placeholder desktop host until the SDL window exists.
#include "host/sdl/sdl_host.h"

namespace aromatics {
struct SdlHost::Impl {};
SdlHost::SdlHost() = default;
SdlHost::~SdlHost() = default;
bool SdlHost::Open(std::string& error) {
  error = "no display";
  return false;
}
bool SdlHost::PumpInput(Keyboard&) { return true; }
int64_t SdlHost::NowMicros() { return 0; }
WallClock SdlHost::WallClockNow() { return {}; }
void SdlHost::WaitUntil(int64_t, WaitReason) {}
void SdlHost::Present(const Frame&) {}
}  // namespace aromatics
