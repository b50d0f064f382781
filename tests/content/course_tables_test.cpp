// LoadCourseTables: the substituent and compound tables and where it leaves the read position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content.h"
#include "support/course_fixture.h"
#include "support/fake_host.h"

namespace aromatics {
namespace {

// Checks what LoadCourseTables puts into the state: the substituent rows, the compounds with their
// formulae and arrangements, the limit and the counters. Most tests look at the content the
// fixture provides, through a const reference. Two build their own State, since they need other
// starting values or a key press before loading. Loading reads on from the current position, so
// the twelve items ahead of the tables must have been read first, and it has to end at the count
// of record 1.
class CourseTables : public ::testing::Test, protected testing::CourseFixture {
 protected:
  const ContentState& c = s.content;
};

TEST_F(CourseTables, SetsTheLimitAndStartsCounterAndScoreFromZero) {
  State again;
  again.flow.IMON = 7;
  again.flow.TOKUTEN = 35;
  // The position is not at the tables here, so the test looks at the limit and the two counters
  // and not at the rows.
  ReaderOf(again).SeekRecord(1);  // wherever it stands, the counters start afresh
  LoadCourseTables(again, machine);
  EXPECT_EQ(again.content.MMAX, kCourseCompounds);
  EXPECT_EQ(again.flow.IMON, 0);
  EXPECT_EQ(again.flow.TOKUTEN, 0);
}

TEST_F(CourseTables, SubstituentRows) {
  struct Row {
    int i;
    const char *name, *left, *right;
    float width;
  };
  // The two texts are mirror images for the two sides of the ring, and the width holds for both:
  // ＯＣＯＣＨ3 and Ｈ3ＣＣＯＯ are each five full-width characters and a digit, 5 * 2 + 1 = 11.
  const Row rows[] = {
      {0, "水素", "Ｈ", "Ｈ", 2},
      {1, "メチル基", "ＣＨ3", "Ｈ3Ｃ", 5},
      {6, "アセチル基", "ＯＣＯＣＨ3", "Ｈ3ＣＣＯＯ", 11},
      {7, "エステル結合", "ＣＯＯＣＨ3", "Ｈ3ＣＯＯＣ", 11},
      {8, "スルホ基", "ＳＯ3Ｈ", "ＨＯ3Ｓ", 7},
      {9, "アルデヒド基", "ＣＨＯ", "ＯＨＣ", 6},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.i);
    EXPECT_EQ(c.KNAM[r.i], r.name);
    EXPECT_EQ(c.KI[r.i][1], r.left);
    EXPECT_EQ(c.KI[r.i][2], r.right);
    EXPECT_EQ(c.LLEN[r.i], r.width);
  }
}

TEST_F(CourseTables, CompoundRows) {
  struct Row {
    int i;
    const char *name, *formula;
    std::vector<float> kai;
  };
  // Each entry of kai is a substituent number for ring positions 1 to 6, with 0 for plain
  // hydrogen. Compound 3 has {1, 1, 0, 0, 0, 0}: methyl groups at positions 1 and 2, matching
  // （ＣＨ3）2 in its formula.
  const Row rows[] = {
      {0, "ベンゼン", "Ｃ6Ｈ6", {0, 0, 0, 0, 0, 0}},
      {3, "ｏ－キシレン", "Ｃ6Ｈ4（ＣＨ3）2", {1, 1, 0, 0, 0, 0}},
      {8, "フェノ－ル", "Ｃ6Ｈ5ＯＨ", {2, 0, 0, 0, 0, 0}},
      {12, "アセチルサリチル酸", "Ｃ6Ｈ4（ＯＣＯＣＨ3）ＣＯＯＨ", {6, 3, 0, 0, 0, 0}},
      {15, "ピクリン酸", "Ｃ6Ｈ2（ＯＨ）（ＮＯ2）3", {2, 5, 0, 5, 0, 5}},
      {16, "トリニトロトルエン", "Ｃ6Ｈ2（ＣＨ3）（ＮＯ2）3", {1, 5, 0, 5, 0, 5}},
      {20, "ｐ－クレゾ－ル", "Ｃ6Ｈ4（ＯＨ）ＣＨ3", {2, 0, 0, 1, 0, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.i);
    EXPECT_EQ(c.NAM[r.i], r.name);
    EXPECT_EQ(c.SIKI[r.i], r.formula);
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(c.KAI[r.i][j], r.kai[j - 1]) << "position " << j;
  }
}

TEST_F(CourseTables, IsomersShareTheirFormulaAndDifferInArrangement) {
  // Members are compared with the first of their group, so {3, 4, 5} gives the pairs 3 and 4, and
  // 3 and 5.
  const std::vector<std::vector<int>> groups = {{3, 4, 5}, {9, 10}, {18, 19, 20}};
  for (const auto& group : groups) {
    for (size_t k = 1; k < group.size(); ++k) {
      const int a = group[0], b = group[k];
      SCOPED_TRACE(std::to_string(a) + " and " + std::to_string(b));
      EXPECT_EQ(c.SIKI[a], c.SIKI[b]);
      EXPECT_NE(c.KAI[a], c.KAI[b]);
    }
  }
}

TEST_F(CourseTables, ArrangementsUseSubstituentNumbersWithPositionOneTaken) {
  for (int i = 0; i <= kCourseCompounds; ++i) {
    for (int j = 1; j <= 6; ++j) {
      // The values index KNAM, KI and LLEN, whose rows run from 0 to 9.
      EXPECT_GE(c.KAI[i][j], 0) << i << "," << j;
      EXPECT_LE(c.KAI[i][j], 9) << i << "," << j;
      if (i == 0) {
        EXPECT_EQ(c.KAI[i][j], 0) << "benzene carries nothing";
      }
    }
    if (i > 0) {
      EXPECT_NE(c.KAI[i][1], 0) << "compound " << i;
    }
  }
}

TEST_F(CourseTables, TextsCarryNoSurroundingBlanks) {
  std::vector<std::string> texts;
  for (int i = 0; i <= 9; ++i) texts.insert(texts.end(), {c.KNAM[i], c.KI[i][1], c.KI[i][2]});
  for (int i = 0; i <= kCourseCompounds; ++i) texts.insert(texts.end(), {c.NAM[i], c.SIKI[i]});
  for (const std::string& t : texts) {
    // front() and back() are undefined on an empty string, so this has to stop the test first.
    ASSERT_FALSE(t.empty());
    EXPECT_NE(t.front(), ' ') << t;
    EXPECT_NE(t.back(), ' ') << t;
    EXPECT_EQ(t.find(','), std::string::npos) << t;
  }
}

TEST_F(CourseTables, LeavesCompoundsBeyondTheLimitEmpty) {
  // The limit is itself a valid compound number, so the unused entries start one above it.
  for (size_t i = kCourseCompounds + 1; i < c.NAM.size(); ++i) {
    EXPECT_EQ(c.NAM[i], "") << i;
    EXPECT_EQ(c.SIKI[i], "") << i;
  }
}

TEST_F(CourseTables, LeavesTheReadPositionAtTheCountOfRecordOne) {
  EXPECT_EQ(c.read_position, Course::BuiltIn().RecordStart(1));
  // Reading from a copy leaves the state's own position untouched.
  size_t copy = c.read_position;
  EXPECT_EQ(CourseReader(copy).ReadNumber(), 7);
}

// Reading the tables runs through step boundaries: an f·1 pressed before loading is served
// before the first table item is read, and once it is declined the loading goes on.
TEST(CourseTablesSteps, PendingQuitRequestIsServedBeforeTheFirstItem) {
  testing::FakeHost host;
  Machine machine(host);
  State s;
  // Skips the six title codes and six introduction lines, which puts the position at 12, the first
  // table item.
  for (int i = 0; i < 12; ++i) ReaderOf(s).ReadText();
  std::vector<size_t> served_at;
  machine.ArmQuitTrap(true);
  machine.SetStepHook([&] { served_at.push_back(s.content.read_position); });
  machine.keyboard().Press(Pc98Key::F1);
  // The key is up again before loading starts, so what gets served is a remembered request, not a
  // key still held down.
  machine.keyboard().Release(Pc98Key::F1);
  LoadCourseTables(s, machine);

  // A single entry of 12 shows that the hook ran once, and before any table item had moved the
  // position.
  EXPECT_EQ(served_at, std::vector<size_t>{12});
  EXPECT_EQ(s.content.KNAM[0], "水素");
  EXPECT_EQ(s.content.NAM[20], "ｐ－クレゾ－ル");
  EXPECT_EQ(s.content.read_position, Course::BuiltIn().RecordStart(1));
}

}  // namespace
}  // namespace aromatics
