// A program state whose course tables have been loaded the way the title screen loads them.
#pragma once

#include "content/content.h"
#include "display/host.h"
#include "display/machine.h"

namespace aromatics::testing {

// A host with nothing to deliver: time stands still, nothing is shown.
class StillHost : public Host {
 public:
  bool PumpInput(Keyboard&) override { return true; }
  int64_t NowMicros() override { return 0; }
  WallClock WallClockNow() override { return {}; }
  void WaitUntil(int64_t, WaitReason) override {}
  void Present(const Frame&) override {}
};

// Reads the six title codes and six introduction lines, then runs LoadCourseTables.
struct LoadedCourse {
  LoadedCourse() {
    for (int i = 0; i < 6; ++i) s.content.reader.ReadNumber();
    for (int i = 0; i < 6; ++i) s.content.reader.ReadText();
    LoadCourseTables(s, machine);
  }

  StillHost host;
  Machine machine{host};
  State s;
};

}  // namespace aromatics::testing
