// A course's data split into items once, with its record starts, and the read position over it.
#include "content/course_reader.h"

#include <string>
#include <string_view>
#include <vector>

#include "content/content_internal.h"
#include "display/text.h"

namespace aromatics {
namespace {

// Items in front of the compound table: six title codes, six introduction lines and ten
// substituent rows of four items.
constexpr size_t kItemsBeforeCompounds = 6 + 6 + 10 * 4;
constexpr size_t kItemsPerCompoundRow = 8;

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

}  // namespace

Course::Course(std::span<const std::string_view> lines, int compounds)
    : compounds_(compounds > 0 ? compounds : 0) {
  for (std::string_view line : lines) SplitLine(line, items_);
  // The records follow the compound table, rows 0..compounds; each record is a count, that
  // many lines, a count, that many lines.
  const size_t end = items_.size();
  const size_t front =
      kItemsBeforeCompounds + (static_cast<size_t>(compounds_) + 1) * kItemsPerCompoundRow;
  size_t pos = front < end ? front : end;
  auto skip_block = [&] {
    if (pos >= end) return;
    const float count = TextValue(items_[pos]);
    ++pos;
    const size_t lines = count > 0 ? static_cast<size_t>(count) : 0;
    pos = lines < end - pos ? pos + lines : end;
  };
  for (int n = 1; n <= compounds_; ++n) {
    record_start_.push_back(pos);
    skip_block();
    skip_block();
  }
}

const Course& Course::BuiltIn() {
  static const Course course(CourseLines(), kCourseCompounds);
  return course;
}

size_t Course::RecordStart(int n) const {
  if (n < 1 || n > Records()) return items_.size();
  return record_start_[static_cast<size_t>(n - 1)];
}

float CourseReader::ReadNumber() {
  const auto& items = course_.Items();
  if (position_ >= items.size()) return 0;
  return TextValue(items[position_++]);
}

std::string CourseReader::ReadText() {
  const auto& items = course_.Items();
  if (position_ >= items.size()) return {};
  return items[position_++];
}

void CourseReader::SeekRecord(int n) {
  if (n < 1 || n > course_.Records()) return;
  position_ = course_.RecordStart(n);
}

}  // namespace aromatics
