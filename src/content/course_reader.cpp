// The read position over CourseData: the stored lines split into items once, and record starts.
#include "content/course_reader.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_internal.h"
#include "display/text.h"

namespace aromatics {
namespace {

// Items in front of the explanation records: six title codes, six introduction lines, ten
// substituent rows of four items and twenty-one compound rows of eight.
constexpr size_t kFrontItems = 6 + 6 + 10 * 4 + 21 * 8;

struct ParsedCourse {
  std::vector<std::string> items;
  // [n] is the first item of record n (1..20); [21] is the end of the data.
  std::array<size_t, kExplanationRecords + 2> record_start{};
};

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// One stored line into its items. A quoted item is everything up to the closing quote; any
// other item runs to the next comma and loses its surrounding blanks. The blank every line
// begins with therefore never reaches the first item.
void SplitLine(std::string_view line, std::vector<std::string>& items) {
  size_t pos = 0;
  while (true) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    size_t comma;
    if (pos < line.size() && line[pos] == '"') {
      size_t close = line.find('"', pos + 1);
      if (close == std::string_view::npos) close = line.size();
      items.emplace_back(line.substr(pos + 1, close - pos - 1));
      comma = close < line.size() ? line.find(',', close + 1) : std::string_view::npos;
    } else {
      comma = line.find(',', pos);
      std::string_view raw =
          line.substr(pos, comma == std::string_view::npos ? line.npos : comma - pos);
      items.emplace_back(TrimBlanks(raw));
    }
    if (comma == std::string_view::npos) return;
    pos = comma + 1;
  }
}

ParsedCourse Parse() {
  ParsedCourse course;
  for (std::string_view line : CourseLines()) SplitLine(line, course.items);
  // Each record is a count, that many lines, a count, that many lines.
  const size_t end = course.items.size();
  size_t pos = kFrontItems < end ? kFrontItems : end;
  auto skip_block = [&] {
    if (pos >= end) return;
    const float count = TextValue(course.items[pos]);
    ++pos;
    const size_t lines = count > 0 ? static_cast<size_t>(count) : 0;
    pos = lines < end - pos ? pos + lines : end;
  };
  for (int n = 1; n <= kExplanationRecords; ++n) {
    course.record_start[n] = pos;
    skip_block();
    skip_block();
  }
  course.record_start[kExplanationRecords + 1] = pos;
  return course;
}

const ParsedCourse& Course() {
  static const ParsedCourse course = Parse();
  return course;
}

}  // namespace

float CourseReader::ReadNumber() {
  const auto& items = Course().items;
  if (position_ >= items.size()) return 0;
  return TextValue(items[position_++]);
}

std::string CourseReader::ReadText() {
  const auto& items = Course().items;
  if (position_ >= items.size()) return {};
  return items[position_++];
}

void CourseReader::SeekRecord(int n) {
  if (n < 1 || n > kExplanationRecords) return;
  position_ = Course().record_start[n];
}

size_t CourseReader::ItemCount() {
  return Course().items.size();
}

size_t CourseReader::RecordStart(int n) {
  if (n < 1 || n > kExplanationRecords) return ItemCount();
  return Course().record_start[n];
}

}  // namespace aromatics
