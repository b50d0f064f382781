// What the other subsystems may use of the course content.
#pragma once

#include "content/course_reader.h"
#include "state/state.h"

namespace aromatics {

// Sets MMAX (the course's compounds), IMON, TOKUTEN and reads the substituent and compound tables
// from the read position.
void LoadCourseTables(State& s, Machine& m);
// Moves the read position to the record and reads BLEN, BUN, KAZ, KOTOBA; a record the course
// does not have changes nothing.
void ReadExplanationRecord(State& s, int record);
// The course the program reads: the built-in one unless the state names another.
inline const Course& CourseOf(const State& s) {
  return s.content.course ? *s.content.course : Course::BuiltIn();
}
// A reader over the program's read position in its course.
inline CourseReader ReaderOf(State& s) {
  return CourseReader(s.content.read_position, CourseOf(s));
}

}  // namespace aromatics
