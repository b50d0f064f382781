// Loading the substituent and compound tables and reading one explanation record.
#include <algorithm>
#include <array>

#include "content/content.h"
#include "display/text.h"

namespace aromatics {

// The built-in course fits the tables the program declares.
static_assert(kCourseCompounds < std::tuple_size_v<decltype(ContentState::NAM)>);
static_assert(kCourseCompounds < std::tuple_size_v<decltype(FlowState::SUMI)>);

void LoadCourseTables(State& s, Machine& m) {
  ContentState& c = s.content;
  CourseReader reader = ReaderOf(s);
  c.MMAX = static_cast<float>(CourseOf(s).Compounds());
  s.flow.IMON = 0;
  s.flow.TOKUTEN = 0;
  // Every item read is a step boundary, so a pending f·1 is served while the tables load.
  auto text = [&] {
    m.Step();
    return reader.ReadText();
  };
  auto number = [&] {
    m.Step();
    return reader.ReadNumber();
  };
  for (int i = 0; i <= 9; ++i) {
    c.KNAM[i] = text();
    c.KI[i][1] = text();
    c.KI[i][2] = text();
    c.LLEN[i] = number();
  }
  const int last = std::min(RoundToInt(c.MMAX), static_cast<int>(c.NAM.size()) - 1);
  for (int i = 0; i <= last; ++i) {
    c.NAM[i] = text();
    c.SIKI[i] = text();
    for (int j = 1; j <= 6; ++j) c.KAI[i][j] = number();
  }
}

void ReadExplanationRecord(State& s, int record) {
  if (record < 1 || record > CourseOf(s).Records()) return;
  ContentState& c = s.content;
  CourseReader reader = ReaderOf(s);
  reader.SeekRecord(record);
  // A line beyond a table's bound would be read and dropped; the built-in records all fit.
  c.BLEN = reader.ReadNumber();
  for (int k = 1; k <= RoundToInt(c.BLEN); ++k) {
    std::string line = reader.ReadText();
    if (k < static_cast<int>(c.BUN.size())) c.BUN[k] = std::move(line);
  }
  c.KAZ = reader.ReadNumber();
  for (int k = 1; k <= RoundToInt(c.KAZ); ++k) {
    std::string line = reader.ReadText();
    if (k < static_cast<int>(c.KOTOBA.size())) c.KOTOBA[k] = std::move(line);
  }
}

}  // namespace aromatics
