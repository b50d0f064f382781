// ReadExplanationRecord: counts and lines of every record, and what stays from earlier reads.
#include <gtest/gtest.h>

#include <string>

#include "content/content.h"
#include "stored_records.h"

namespace aromatics {
namespace {

// Compares what ReadExplanationRecord leaves in a State with the records StoredRecords finds by
// walking the stored lines on its own. The state's lines and answers start at index 1 and the
// oracle's at 0, hence the k - 1. Fixed sizes and texts written out in the tests guard against
// both sides being wrong in the same way. The later tests cover what a read leaves alone: entries
// beyond the new counts, and the whole state when the number is out of range.
TEST(ExplanationRecords, EveryRecordAsStored) {
  const std::vector<StoredRecord> stored = StoredRecords();
  State s;
  for (int n = 1; n <= kExplanationRecords; ++n) {
    SCOPED_TRACE("record " + std::to_string(n));
    const StoredRecord& r = stored[static_cast<size_t>(n - 1)];
    ReadExplanationRecord(s, n);
    ASSERT_EQ(s.content.BLEN, r.lines.size());
    ASSERT_EQ(s.content.KAZ, r.answers.size());
    for (size_t k = 1; k <= r.lines.size(); ++k) EXPECT_EQ(s.content.BUN[k], r.lines[k - 1]);
    for (size_t k = 1; k <= r.answers.size(); ++k) {
      EXPECT_EQ(s.content.KOTOBA[k], r.answers[k - 1]);
    }
  }
  // The first and the longest as written.
  EXPECT_EQ(stored[0].lines.size(), 7u);
  EXPECT_EQ(stored[0].answers.size(), 3u);
  EXPECT_EQ(stored[6].lines.size(), 11u);
  EXPECT_EQ(stored[6].answers.size(), 5u);
}

TEST(ExplanationRecords, SelectedLines) {
  struct Line {
    int record;
    bool answer;
    int k;
    const char* text;
  };
  const Line lines[] = {
      {1, false, 2, "①側鎖の－ＣＨ3は酸化剤により"},
      {1, true, 1, "    "},
      {1, true, 2, "（ア）　－ＣＯＯＨ"},  // ideographic space after the marker
      {1, true, 3, "（イ）　安息香酸"},
      {6, false, 9, "  を生ずる(触媒は（オ）を使う)"},
      {7, false, 11, "  アゾ化合物を生成する"},
      {7, true, 5, "（オ）カップリング"},
      {8, false, 8, "④塩化鉄（Ⅲ）溶液で（エ）色"},
      {13, true, 4, "（ウ）消炎(ｻﾉﾒﾁ-ﾙ)"},
      {15, true, 1, "（ア）トリニトロフェノ－ル"},
      {20, true, 5, "（オ）防腐"},
  };
  State s;
  for (const Line& l : lines) {
    ReadExplanationRecord(s, l.record);
    const std::string& got = l.answer ? s.content.KOTOBA[l.k] : s.content.BUN[l.k];
    EXPECT_EQ(got, l.text) << "record " << l.record << (l.answer ? " answer " : " line ") << l.k;
  }
}

// Record 10 has six lines and four answers, so entries 7 and 8 of BUN and entry 5 of KOTOBA still
// come from record 9. Code that shows a record must therefore stop at BLEN and KAZ and not look
// for an empty entry.
TEST(ExplanationRecords, LaterEntriesKeepTheLinesOfAnEarlierRecord) {
  State s;
  ReadExplanationRecord(s, 9);
  ReadExplanationRecord(s, 10);
  EXPECT_EQ(s.content.BLEN, 6);
  EXPECT_EQ(s.content.BUN[6], "③水にとけ（ウ）");
  EXPECT_EQ(s.content.BUN[7], "    ");
  EXPECT_EQ(s.content.BUN[8], "④強熱すると（オ）に変化する");
  EXPECT_EQ(s.content.KAZ, 4);
  EXPECT_EQ(s.content.KOTOBA[4], "（ウ）ない");
  EXPECT_EQ(s.content.KOTOBA[5], "（オ）無水フタル酸");
}

TEST(ExplanationRecords, LargestRecordFillsElevenLinesAndFiveAnswers) {
  State s;
  ReadExplanationRecord(s, 7);
  EXPECT_EQ(s.content.BUN[1], "    ");
  EXPECT_EQ(s.content.BUN[10], "⑤（エ）化合物は（オ）反応で");
  // Entry 12 is one past the record's eleven lines and is empty because this State has read
  // nothing else.
  EXPECT_EQ(s.content.BUN[12], "");
  EXPECT_EQ(s.content.KOTOBA[1], "（ア）還元");
  EXPECT_EQ(s.content.KOTOBA[6], "");
}

TEST(ExplanationRecords, ReadingDoesNotDependOnWhereTheReadPositionStood) {
  State fresh, moved;
  ReadExplanationRecord(fresh, 4);
  ReaderOf(moved).ReadNumber();
  // Reading the last record first leaves the position at the end of the data, so record 4 can be
  // found only by seeking backwards.
  ReadExplanationRecord(moved, kExplanationRecords);
  ReadExplanationRecord(moved, 4);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(moved.content.BUN[k], fresh.content.BUN[k]) << k;
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(moved.content.KOTOBA[k], fresh.content.KOTOBA[k]) << k;
}

TEST(ExplanationRecords, LastRecordEndsTheData) {
  State s;
  ReadExplanationRecord(s, kExplanationRecords);
  EXPECT_EQ(s.content.read_position, Course::BuiltIn().Items().size());
}

TEST(ExplanationRecords, RecordOutsideTheCourseChangesNothing) {
  State s;
  // Starting from a loaded record makes a cleared count or a moved position show up, which a fresh
  // state could hide.
  ReadExplanationRecord(s, 5);
  const size_t position = s.content.read_position;
  for (int n : {0, -3, kExplanationRecords + 1}) {
    ReadExplanationRecord(s, n);
    EXPECT_EQ(s.content.BLEN, 6) << n;
    EXPECT_EQ(s.content.KAZ, 5) << n;
    EXPECT_EQ(s.content.BUN[2], "①この他に（ア）（イ）の異性体") << n;
    EXPECT_EQ(s.content.read_position, position) << n;
  }
}

}  // namespace
}  // namespace aromatics
