// The explanation records as the course data stores them, found by walking its lines one by one
// (apart from the reader, which splits items): the oracle of the record tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/content.h"
#include "content/content_internal.h"

namespace aromatics {

struct StoredRecord {
  std::vector<std::string> lines, answers;  // without the quotes and the leading blank
};

// Record n at [n - 1]: behind the title codes, the introduction, the substituent rows and the
// compound table, each record is a count line and that many quoted lines, twice.
inline std::vector<StoredRecord> StoredRecords() {
  const auto stored = CourseLines();
  size_t at = 1 + 6 + 10 + kCourseCompounds + 1;
  auto block = [&](std::vector<std::string>& out) {
    if (at >= stored.size()) return;
    const int count = std::stoi(std::string(stored[at++]));
    for (int k = 0; k < count && at < stored.size(); ++k, ++at) {
      const std::string_view line = stored[at];
      out.emplace_back(line.substr(2, line.size() - 3));  // ` "text"`
    }
  };
  std::vector<StoredRecord> records(kExplanationRecords);
  for (StoredRecord& r : records) {
    block(r.lines);
    block(r.answers);
  }
  return records;
}

}  // namespace aromatics
