// What the other subsystems may use of the course content.
#pragma once

#include "content/course_reader.h"
#include "state/state.h"

namespace aromatics {

// Sets MMAX, IMON, TOKUTEN and reads the substituent and compound tables from the read position.
void LoadCourseTables(State& s, Machine& m);
// Moves the read position to record MNO and reads BLEN, BUN, KAZ, KOTOBA.
void ReadExplanationRecord(State& s, int record);
// A reader over the program's read position.
inline CourseReader ReaderOf(State& s) {
  return CourseReader(s.content.read_position);
}

}  // namespace aromatics
