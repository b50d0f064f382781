// The course-loaded base fixture.
#include "support/course_fixture.h"

namespace aromatics::testing {

CourseFixture::CourseFixture() {
  CourseReader reader = ReaderOf(s);
  for (int i = 0; i < 6; ++i) reader.ReadNumber();
  for (int i = 0; i < 6; ++i) reader.ReadText();
  LoadCourseTables(s, machine);
  s.ring.PI = 3.1415f;
}

}  // namespace aromatics::testing
