// A course with one compound more than the built-in one, run through the tables, selection,
// grading, the explanation and the end of the course: nothing counts the compounds but the
// course itself.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "flow/flow_fixture.h"
#include "state/idioms.h"
#include "support/text_columns.h"

namespace aromatics::testing {
namespace {

constexpr int kNew = kCourseCompounds + 1;  // the added compound's number
const std::string kNewName = "安息香酸メチル";

// The built-in course's items with one more compound row behind the last and its record at the
// end, each item a quoted line of its own (a quoted item is taken whole).
Course LongerCourse() {
  const std::vector<std::string>& builtin = Course::BuiltIn().Items();
  // Six title codes, six introduction lines, ten substituent rows of four, compounds 0..n of eight.
  const size_t after_compounds = 6 + 6 + 10 * 4 + (kCourseCompounds + 1) * 8;
  std::vector<std::string> items;
  for (size_t i = 0; i < builtin.size(); ++i) {
    if (i == after_compounds) {
      for (const char* item :
           {"安息香酸メチル", "Ｃ6Ｈ5ＣＯＯＣＨ3", "7", "0", "0", "0", "0", "0"}) {
        items.emplace_back(item);
      }
    }
    items.push_back(builtin[i]);
  }
  for (const char* item :
       {"7", "    ", "①安息香酸と（ア）のエステル", "    ", "②水に溶けにくく、（イ）のある",
        "  液体である", "    ", "③（ウ）により加水分解される", "3", "（ア）メタノ－ル",
        "（イ）芳香", "（ウ）水酸化ナトリウム"}) {
    items.emplace_back(item);
  }
  std::vector<std::string> quoted;
  for (const std::string& item : items) quoted.push_back(" \"" + item + "\"");
  const std::vector<std::string_view> lines(quoted.begin(), quoted.end());
  return Course(lines, kNew);
}

const Course& Longer() {
  static const Course course = LongerCourse();
  return course;
}

struct LongerCourseTest : ::testing::Test, FlowBench {
  LongerCourseTest() : FlowBench(&Longer()) {}
};

TEST_F(LongerCourseTest, TablesHoldEveryCompoundAndTheRecordsFollowThem) {
  EXPECT_EQ(s.content.MMAX, kNew);
  EXPECT_EQ(s.content.NAM[kNew], kNewName);
  EXPECT_EQ(s.content.SIKI[kNew], "Ｃ6Ｈ5ＣＯＯＣＨ3");
  EXPECT_EQ(s.content.KAI[kNew][1], 7);
  EXPECT_EQ(s.content.NAM[kNew + 1], "");
  // The compounds before it and their records are those of the built-in course.
  FlowBench builtin;
  for (int i = 0; i <= kCourseCompounds; ++i) {
    EXPECT_EQ(s.content.NAM[i], builtin.s.content.NAM[i]) << i;
    EXPECT_EQ(s.content.KAI[i], builtin.s.content.KAI[i]) << i;
  }
  for (int n = 1; n <= kCourseCompounds; ++n) {
    ReadExplanationRecord(s, n);
    ReadExplanationRecord(builtin.s, n);
    EXPECT_EQ(s.content.BUN, builtin.s.content.BUN) << "record " << n;
    EXPECT_EQ(s.content.KOTOBA, builtin.s.content.KOTOBA) << "record " << n;
  }
  // The new record ends the data; one beyond it is no record.
  ReadExplanationRecord(s, kNew);
  EXPECT_EQ(s.content.BLEN, 7);
  EXPECT_EQ(s.content.BUN[7], "③（ウ）により加水分解される");
  EXPECT_EQ(s.content.KAZ, 3);
  EXPECT_EQ(s.content.read_position, Longer().Items().size());
  ReadExplanationRecord(s, kNew + 1);
  EXPECT_EQ(s.content.BUN[7], "③（ウ）により加水分解される");
  EXPECT_EQ(s.content.read_position, Longer().Items().size());
}

TEST_F(LongerCourseTest, SelectionAsksEveryCompoundOnceTheNewOneToo) {
  sc.host.SetWallClockStart({9, 41, 17});
  std::set<int> asked;
  for (int n = 1; n <= kNew; ++n) {
    ASSERT_EQ(RunRoutine(SelectProblem), kReturned);
    EXPECT_TRUE(asked.insert(RoundToInt(s.flow.MNO)).second) << "problem " << n;
  }
  EXPECT_EQ(asked.size(), static_cast<size_t>(kNew));
  EXPECT_EQ(*asked.rbegin(), kNew);
  EXPECT_THROW(RunRoutine(SelectProblem), std::logic_error);

  // Left alone, the new compound is the one every draw finds.
  for (int i = 1; i <= kCourseCompounds; ++i) s.flow.SUMI[static_cast<size_t>(i)] = 1;
  s.flow.SUMI[kNew] = 0;
  s.flow.IMON = kCourseCompounds;
  ASSERT_EQ(RunRoutine(SelectProblem), kReturned);
  EXPECT_EQ(s.flow.MNO, kNew);
  EXPECT_EQ(s.flow.SEIKAI[1][1], 7);
}

// Grades an answer to the new compound as ESC does; true when it earns the five points.
bool GradesTheNewCompound(LongerCourseTest& t, const std::vector<int>& answer) {
  const int outcome = t.RunRoutine([&](State& s, Machine& m) {
    t.AnsweredScreen(m, kNew, kNew);
    for (size_t p = 1; p <= 6; ++p) s.exercise.KOTAE[p] = static_cast<float>(answer[p - 1]);
    s.flow.TOKUTEN = 0;
    GradeAnswer(s, m);
  });
  EXPECT_EQ(outcome, kReturned);
  return t.s.flow.TOKUTEN == 5;
}

TEST_F(LongerCourseTest, GradingKnowsTheNewCompoundsKeyTurnedAndMirrored) {
  EXPECT_TRUE(GradesTheNewCompound(*this, {7, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(GradesTheNewCompound(*this, {0, 0, 0, 7, 0, 0}));
  EXPECT_TRUE(GradesTheNewCompound(*this, {0, 0, 0, 0, 0, 7}));
  EXPECT_FALSE(GradesTheNewCompound(*this, {3, 0, 0, 0, 0, 0}));  // benzoic acid
  EXPECT_FALSE(GradesTheNewCompound(*this, {7, 1, 0, 0, 0, 0}));
  EXPECT_FALSE(GradesTheNewCompound(*this, {0, 0, 0, 0, 0, 0}));
}

TEST_F(LongerCourseTest, TheExplanationShowsTheNewRecord) {
  sc.Wait().Tap(Pc98Key::Y).Wait().Tap(Pc98Key::Help);
  ASSERT_EQ(RunRoutine([this](State& st, Machine& m) {
              AnsweredScreen(m, kNew, kNew);
              ExplainCompound(st, m);
            }),
            kReturned);
  const std::string header = "【第" + ToFullWidth(std::to_string(kNew)) + "問】 " + kNewName;
  EXPECT_EQ(Cells(1, 4, TextColumns(header)), header);
  EXPECT_EQ(Cells(46, 5, 28), "①安息香酸と（ア）のエステル");
  EXPECT_EQ(Cells(46, 10, 28), "③（ウ）により加水分解される");
  EXPECT_EQ(Cells(46, 17, 16), "（ア）メタノ－ル");
  EXPECT_EQ(Cells(46, 19, 22), "（ウ）水酸化ナトリウム");
}

TEST_F(LongerCourseTest, TheCourseEndsAfterItsLastProblemNotBefore) {
  // The built-in course's count of problems done: one is still to come.
  AskAllBut({kNew});
  sc.Wait().Tap(Pc98Key::Return);
  ASSERT_EQ(RunRoutine([this](State& st, Machine& m) {
              AnsweredScreen(m, 4, kCourseCompounds);
              FinishProblem(st, m);
            }),
            kReturned);
  // The new compound's problem is the last.
  AskAllBut({});
  std::string question;
  sc.Wait().Call([&](Machine&) { question = Cells(24, 23, 32); }).Tap(Pc98Key::N);
  ASSERT_EQ(RunRoutine([this](State& st, Machine& m) {
              AnsweredScreen(m, kNew, kNew);
              FinishProblem(st, m);
            }),
            kTerminated);
  EXPECT_EQ(question, "もう一度、練習しますか（Ｙ／Ｎ）");
}

}  // namespace
}  // namespace aromatics::testing
