// The base of the fixtures that need the course: a fresh program state with the tables loaded,
// and a machine on the headless host, as the title screen leaves them.
#pragma once

#include "content/content.h"
#include "state/state.h"
#include "support/scenario.h"

namespace aromatics::testing {

struct CourseFixture {
  // Reads the six title codes and six introduction lines, as the title screen does, then runs
  // LoadCourseTables; PI holds the program's value, as start-up leaves it. The state reads
  // `course`, the built-in course when there is none.
  explicit CourseFixture(const Course* course = nullptr);

  Scenario sc;
  Machine& machine = sc.machine;
  State s;
};

}  // namespace aromatics::testing
