// A program state whose course tables have been loaded the way the title screen loads them.
#pragma once

#include "content/content.h"
#include "display/machine.h"
#include "support/fake_host.h"

namespace aromatics::testing {

// Reads the six title codes and six introduction lines, then runs LoadCourseTables.
struct LoadedCourse {
  LoadedCourse() {
    for (int i = 0; i < 6; ++i) ReaderOf(s).ReadNumber();
    for (int i = 0; i < 6; ++i) ReaderOf(s).ReadText();
    LoadCourseTables(s, machine);
  }

  FakeHost host;
  Machine machine{host};
  State s;
};

}  // namespace aromatics::testing
