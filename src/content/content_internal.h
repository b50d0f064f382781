// The content's own part: the stored lines of the built-in course data, as the reader parses them.
#pragma once

#include <span>
#include <string_view>

namespace aromatics {

// Every line of CourseData in order: title codes, introduction, substituent table, compound
// table, then the explanation records one item per line.
std::span<const std::string_view> CourseLines();

}  // namespace aromatics
