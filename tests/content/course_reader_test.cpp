// The read position over CourseData: reading order, record positioning, reading past the end.
#include "content/course_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace aromatics {
namespace {

TEST(CourseReader, FreshReaderGivesTitleCodesThenIntroduction) {
  const float codes[] = {19239, 14689, 16946, 12861, 14695, 18986};  // 芳 香 族 化 合 物
  const char* intro[] = {"ベンゼン環を持つ有機化合物を", "芳香族化合物という。",
                         "様々な芳香族化合物について、", "その化学式のかたちと性質を",
                         "学習し、芳香族化合物の理解",   "を深める練習をしてみよう。"};
  size_t position = 0;
  CourseReader reader(position);
  for (float code : codes) EXPECT_EQ(reader.ReadNumber(), code);
  for (const char* line : intro) EXPECT_EQ(reader.ReadText(), line);
  EXPECT_EQ(reader.Position(), 12u);
  // The substituent table follows: its first item carries no leading blank.
  EXPECT_EQ(reader.ReadText(), "水素");
}

TEST(CourseReader, ReadsFromThePositionKeptOutsideIt) {
  size_t position = 0;
  CourseReader reader(position);
  reader.SeekRecord(12);
  reader.ReadNumber();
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
  EXPECT_EQ(a.ReadNumber(), 16946);
}

TEST(CourseReader, RecordsFollowOneAnotherAndEndTheData) {
  size_t position = 0;
  CourseReader reader(position);
  for (int n = 1; n <= kExplanationRecords; ++n) {
    SCOPED_TRACE(n);
    reader.SeekRecord(n);
    ASSERT_EQ(reader.Position(), CourseReader::RecordStart(n));
    const int lines = static_cast<int>(reader.ReadNumber());
    for (int k = 0; k < lines; ++k) reader.ReadText();
    const int answers = static_cast<int>(reader.ReadNumber());
    for (int k = 0; k < answers; ++k) reader.ReadText();
    const size_t next =
        n < kExplanationRecords ? CourseReader::RecordStart(n + 1) : CourseReader::ItemCount();
    EXPECT_EQ(reader.Position(), next);
  }
}

TEST(CourseReader, SeekRecordGoesStraightToTheCountOfAnyRecordInAnyOrder) {
  // Record n's text-line count, for records 20 down to 1.
  const int counts[] = {7, 8, 6, 6, 6, 9, 11, 10, 8, 6, 10, 8, 6, 6, 8, 6, 6, 8, 8, 8};
  size_t position = 0;
  CourseReader reader(position);
  for (int n = kExplanationRecords; n >= 1; --n) {
    reader.SeekRecord(n);
    EXPECT_EQ(reader.ReadNumber(), counts[n - 1]) << "record " << n;
  }
}

TEST(CourseReader, SeekRecordOutsideTheRecordsLeavesThePositionAlone) {
  for (int n : {0, -1, 21, 1000}) {
    size_t position = 0;
    CourseReader reader(position);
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
  while (reader.Position() < CourseReader::ItemCount()) reader.ReadText();
  EXPECT_EQ(reader.ReadNumber(), 0);
  EXPECT_EQ(reader.ReadText(), "");
  EXPECT_EQ(reader.Position(), CourseReader::ItemCount());
}

}  // namespace
}  // namespace aromatics
