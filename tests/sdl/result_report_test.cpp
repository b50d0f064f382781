// The desktop's result card: the desktop host hands every record to the report, which writes the
// card when a course ends, when the program ends during one, and says when it cannot.
#include "host/sdl/result_report.h"

#include <gtest/gtest.h>

#include <string>

#include "display/machine.h"
#include "host/sdl/sdl_host.h"
#include "host/temp_dir.h"
#include "sdl_test_support.h"
#include "shell/shell_internal.h"
#include "state/idioms.h"

namespace aromatics {
namespace {

// Stands in for the clock, so the expected cards can be fixed text. The one-digit values show the
// padding: 9, 5, 7 must come out as 09:05:07, while month 1 and day 2 stay as 1月2日.
CardTime FixedTime() {
  return {2027, 1, 2, 9, 5, 7};
}

// What the layers would tell for problem `number` of a course.
void ShowProblem(Machine& m, Scene scene, int number, const char* compound, int score,
                 ProblemOutcome outcome, int points) {
  // This only fills in the machine's record in place. The test follows each change with a Pause or
  // AwaitKey before it makes the next one.
  ScreenMeaning& r = m.EditMeaning();
  r.scene = scene;
  r.score = score;
  r.course_size = 20;
  r.problem = {number, compound, points, 0, 0, outcome};
}

// A course that reached its end gets no closing line about being left, although only problem 1 of
// 20 was ever told.
const char kFirstCourse[] =
    "芳香族化合物　練習の記録\n"
    "日時　2027年1月2日 09:05:07\n"
    "得点　5点／100点\n"
    "第1問　フタル酸　5点　1回目で正解\n";
// The blank line at the front separates this card from the one before it in the same file. A
// problem still open is listed with 0 points as 解答中, and the last line counts 1 problem of the 20.
const char kSecondCourseLeft[] =
    "\n"
    "芳香族化合物　練習の記録\n"
    "日時　2027年1月2日 09:05:07\n"
    "得点　0点／100点\n"
    "第1問　アニリン　0点　解答中\n"
    "（全20問のうち1問で終了）\n";

class ResultReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseOffscreenVideo();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_TIMER); }
  TempDir dir_;
};

// A course that ends, practising again, and a second course left by closing the window: two
// cards, the second one saying it was left.
TEST_F(ResultReportTest, TheDesktopHostHandsTheReportEveryRecord) {
  SdlHost host;
  std::string error;
  ASSERT_TRUE(host.Open(error)) << error;
  ResultReport report(FixedTime);
  const std::string path = dir_ / "card.txt";
  ASSERT_TRUE(report.OpenFile(path, error)) << error;
  // The listener holds report by reference, so report must be alive whenever the host calls it.
  host.SetMeaningListener([&report](const ScreenMeaning& m) { report.Take(m); });
  Machine machine(host);
  EventScript script({{300, QuitEvent()}});
  script.Start();
  RunShell(machine, [](State&, Machine& m) {
    ShowProblem(m, Scene::kExercise, 1, "フタル酸", 5, ProblemOutcome::kSolved, 5);
    m.Pause(100);
    // Only the scene differs from the record before; that change is what completes the first card.
    ShowProblem(m, Scene::kCourseEnd, 1, "フタル酸", 5, ProblemOutcome::kSolved, 5);
    m.Pause(100);
    // The solved problem and its score stay in the record during the opening, and must not lead to
    // another card.
    m.EditMeaning().scene = Scene::kOpening;
    m.Pause(100);
    ShowProblem(m, Scene::kExercise, 1, "アニリン", 0, ProblemOutcome::kOpen, 0);
    AwaitKey(m);  // until the window is closed
  });
  // Read before Finish, so the first card must already be in the file and the second must not be.
  EXPECT_EQ(ReadFile(path), kFirstCourse) << "the first card is written when its course ends";
  report.Finish();
  EXPECT_EQ(report.error(), "");
  EXPECT_EQ(ReadFile(path), std::string(kFirstCourse) + kSecondCourseLeft);
}

// Builds a record on its own, to be given straight to Take without a host or machine.
ScreenMeaning Record(Scene scene, int number, int score, ProblemOutcome outcome, int points) {
  ScreenMeaning r;
  r.scene = scene;
  r.score = score;
  r.course_size = 20;
  r.problem = {number, "フタル酸", points, 0, 0, outcome};
  return r;
}

TEST_F(ResultReportTest, NothingIsWrittenBeforeAProblemAndOnlyOnceAfterTheEnd) {
  const std::string path = dir_ / "card.txt";
  std::string error;
  {
    ResultReport report(FixedTime);
    ASSERT_TRUE(report.OpenFile(path, error)) << error;
    ScreenMeaning title;
    title.scene = Scene::kTitle;
    report.Take(title);
    report.Finish();
    // OpenFile alone creates the file; a title record and Finish add nothing to it.
    EXPECT_EQ(ReadFile(path), "") << "the file is there, empty";
  }
  ResultReport report(FixedTime);
  ASSERT_TRUE(report.OpenFile(path, error)) << error;
  report.Take(Record(Scene::kCourseEnd, 1, 5, ProblemOutcome::kSolved, 5));
  // The closing record still carries the solved problem and its 5 points, so neither it nor Finish
  // may write that course again.
  ScreenMeaning ended = Record(Scene::kEnded, 1, 5, ProblemOutcome::kSolved, 5);
  report.Take(ended);
  report.Finish();
  EXPECT_EQ(ReadFile(path), kFirstCourse) << "the end after the course's end adds nothing";
}

TEST_F(ResultReportTest, AFileThatCannotBeWrittenIsOneLine) {
  std::string error;
  ResultReport missing(FixedTime);
  // A missing folder fails at opening, and the message comes back through the error argument.
  EXPECT_FALSE(missing.OpenFile(dir_ / "no/such/folder/card.txt", error));
  EXPECT_EQ(error, "cannot write the report to '" + (dir_ / "no/such/folder/card.txt") +
                       "': No such file or directory");

  ResultReport full(FixedTime);
  // On Linux /dev/full opens normally but refuses writes for lack of space, so this failure can
  // only show up later, in error().
  ASSERT_TRUE(full.OpenFile("/dev/full", error)) << error;
  full.Take(Record(Scene::kCourseEnd, 1, 5, ProblemOutcome::kSolved, 5));
  // A new problem after the failed write, then Finish, give the report more to write; error() must
  // still hold a single message.
  full.Take(Record(Scene::kExercise, 2, 5, ProblemOutcome::kOpen, 0));
  full.Finish();
  EXPECT_EQ(full.error(), "cannot write the report to '/dev/full': No space left on device")
      << "the first failure, once";
}

}  // namespace
}  // namespace aromatics
