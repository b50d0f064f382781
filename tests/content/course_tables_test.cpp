// LoadCourseTables: the substituent and compound tables and where it leaves the read position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content.h"
#include "display/text.h"
#include "tests_content_loaded_course.h"
