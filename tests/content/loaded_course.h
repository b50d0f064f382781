// A program state whose course tables have been loaded the way the title screen loads them.
#pragma once

#include "content/content.h"
#include "host/headless/headless_host.h"

namespace aromatics::testing {

// Reads the six title codes and six introduction lines, then runs LoadCourseTables.
struct LoadedCourse {
  LoadedCourse() {
    host.AttachMachine(&machine);
    for (int i = 0; i < 6; ++i) s.content.reader.ReadNumber();
    for (int i = 0; i < 6; ++i) s.content.reader.ReadText();
    LoadCourseTables(s, machine);
  }

  HeadlessHost host;
  Machine machine{host};
  State s;
};

}  // namespace aromatics::testing
