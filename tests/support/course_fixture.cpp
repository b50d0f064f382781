// The course-loaded base fixture.
#include "support/course_fixture.h"

#include "exercise/exercise.h"

namespace aromatics::testing {

CourseFixture::CourseFixture(const Course* course) {
  s.content.course = course;
  CourseReader reader = ReaderOf(s);
  // The values are dropped: these reads matter for moving the state's read position on, so
  // LoadCourseTables must come after them.
  for (int i = 0; i < 6; ++i) reader.ReadNumber();
  for (int i = 0; i < 6; ++i) reader.ReadText();
  LoadCourseTables(s, machine);
  s.ring.PI = kProgramPi;
}

}  // namespace aromatics::testing
