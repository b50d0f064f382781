// The read position over CourseData: reading order, record positioning, reading past the end.
#include "content/course_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stored_records.h"

namespace aromatics {
namespace {

// Reads the built-in course through CourseReader and checks where each step leaves the position.
// The reader works on a variable owned by the caller, counts in items rather than stored lines,
// and reads strictly forward unless SeekRecord moves it. The tests go from the start of the data
// through single records to the end, where reads must stop having an effect.
TEST(CourseReader, FreshReaderGivesTitleCodesThenIntroduction) {
  const float codes[] = {19239, 14689, 16946, 12861, 14695, 18986};  // 芳 香 族 化 合 物
  const char* intro[] = {"ベンゼン環を持つ有機化合物を", "芳香族化合物という。",
                         "様々な芳香族化合物について、", "その化学式のかたちと性質を",
                         "学習し、芳香族化合物の理解",   "を深める練習をしてみよう。"};
  size_t position = 0;
  CourseReader reader(position);
  for (float code : codes) EXPECT_EQ(reader.ReadNumber(), code);
  for (const char* line : intro) EXPECT_EQ(reader.ReadText(), line);
  // The six title codes share one stored line but are six items, so with six introduction lines
  // the position is 12, not 7.
  EXPECT_EQ(reader.Position(), 12u);
  // The substituent table follows: its first item carries no leading blank.
  EXPECT_EQ(reader.ReadText(), "水素");
}

TEST(CourseReader, ReadsFromThePositionKeptOutsideIt) {
  size_t position = 0;
  CourseReader reader(position);
  reader.SeekRecord(12);
  reader.ReadNumber();
  // The reader keeps no copy of its own: seeking and reading both write to the caller's variable,
  // so assigning to that variable rewinds the reader.
  EXPECT_EQ(position, reader.Position());
  // A fresh state's position, 0, is the first title code again.
  position = 0;
  EXPECT_EQ(reader.ReadNumber(), 19239);
}

TEST(CourseReader, ReadersKeepTheirOwnPosition) {
  size_t position_a = 0, position_b = 0;
  CourseReader a(position_a), b(position_b);
  a.ReadNumber();
  a.ReadNumber();
  EXPECT_EQ(b.ReadNumber(), 19239);
  // Two reads on `a` leave it at the third code, while `b` still starts at the first.
  EXPECT_EQ(a.ReadNumber(), 16946);
}

TEST(CourseReader, RecordsFollowOneAnotherAndEndTheData) {
  size_t position = 0;
  CourseReader reader(position);
  for (int n = 1; n <= kExplanationRecords; ++n) {
    SCOPED_TRACE(n);
    reader.SeekRecord(n);
    ASSERT_EQ(reader.Position(), Course::BuiltIn().RecordStart(n));
    const int lines = static_cast<int>(reader.ReadNumber());
    for (int k = 0; k < lines; ++k) reader.ReadText();
    const int answers = static_cast<int>(reader.ReadNumber());
    for (int k = 0; k < answers; ++k) reader.ReadText();
    // No record follows the last one, so its end is compared with the end of all items.
    const size_t next = n < kExplanationRecords ? Course::BuiltIn().RecordStart(n + 1)
                                                : Course::BuiltIn().Items().size();
    EXPECT_EQ(reader.Position(), next);
  }
}

// Going from the last record down makes each seek after the first a backward one, which a reader
// that could only skip ahead would fail.
TEST(CourseReader, SeekRecordGoesStraightToTheCountOfAnyRecordInAnyOrder) {
  // Record n's text-line count and first line, for the last record down to the first.
  const std::vector<StoredRecord> stored = StoredRecords();
  size_t position = 0;
  CourseReader reader(position);
  for (int n = kExplanationRecords; n >= 1; --n) {
    const StoredRecord& r = stored[static_cast<size_t>(n - 1)];
    reader.SeekRecord(n);
    EXPECT_EQ(reader.ReadNumber(), r.lines.size()) << "record " << n;
    EXPECT_EQ(reader.ReadText(), r.lines.front()) << "record " << n;
  }
}

TEST(CourseReader, SeekRecordOutsideTheRecordsLeavesThePositionAlone) {
  for (int n : {0, -1, kExplanationRecords + 1, 1000}) {
    size_t position = 0;
    CourseReader reader(position);
    // Standing one item past the count of record 3 makes a wrong jump visible, whether to the
    // start of the data or to the start of a record.
    reader.SeekRecord(3);
    reader.ReadNumber();
    const size_t before = reader.Position();
    reader.SeekRecord(n);
    EXPECT_EQ(reader.Position(), before) << "record " << n;
  }
}

TEST(CourseReader, ReadingPastTheEndGivesZeroAndEmptyText) {
  size_t position = 0;
  CourseReader reader(position);
  reader.SeekRecord(kExplanationRecords);
  while (reader.Position() < Course::BuiltIn().Items().size()) reader.ReadText();
  EXPECT_EQ(reader.ReadNumber(), 0);
  EXPECT_EQ(reader.ReadText(), "");
  // The failed reads must not push the position beyond the end, or comparisons with the item count
  // would stop matching.
  EXPECT_EQ(reader.Position(), Course::BuiltIn().Items().size());
}

}  // namespace
}  // namespace aromatics
