// The real program through the project's own key scripts, headless and fast: the example's whole
// course, and the problems the browser tests play.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "content/course_reader.h"
#include "display/text.h"
#include "host/headless/key_script.h"
#include "host/headless/replay.h"
#include "host/temp_dir.h"
#include "shell/program.h"
#include "support/scenario.h"

namespace aromatics {
namespace {

std::string ReadScript(const std::string& path_in_tree) {
  const std::string path = std::string(AROMATICS_SOURCE_DIR) + "/" + path_in_tree;
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Row `row` of a shot's text dump.
std::string ShotRow(const Shot& shot, int row) {
  std::istringstream lines(shot.text);
  std::string line;
  for (int r = 0; r <= row; ++r) std::getline(lines, line);
  return line;
}

TEST(WholeCourse, TheExampleScriptRunsEveryProblemToTheEnd) {
  Scenario s;
  s.Script(ReadScript("tools/replay/examples/whole-course.keys"));
  const auto start = std::chrono::steady_clock::now();
  const int code = s.Run();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("whole course: %.1f ms of wall time, %.1f s of virtual time\n", ms,
              s.NowMicros() / 1e6);

  EXPECT_EQ(s.expected_exit(), 0);
  EXPECT_EQ(code, 0) << (s.stop() ? s.stop()->Describe() : "");
  EXPECT_TRUE(s.host.ScriptDone());
  std::set<std::string> headers;
  for (int i = 1; i <= kCourseCompounds; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "p%02d", i);
    const std::string line = ShotRow(s.ShotNamed(name), 4);
    EXPECT_EQ(line.find(" 【第" + ToFullWidth(std::to_string(i)) + "問】 "), 0u) << line;
    headers.insert(line.substr(line.find("】")));
  }
  EXPECT_EQ(headers.size(), static_cast<size_t>(kCourseCompounds)) << "every compound asked once";
  EXPECT_LT(ms, 5000.0);
}

// The replay writes the course's result card beside the shots when it ends: every problem shown
// with HELP, no points.
TEST(WholeCourse, TheReplayWritesTheResultCard) {
  TempDir dir;
  std::string error;
  std::optional<KeyScript> script =
      ParseKeyScript(ReadScript("tools/replay/examples/whole-course.keys"), error);
  ASSERT_TRUE(script) << error;
  const ReplayOutcome outcome = RunReplay(std::move(*script), dir.str(), RunProgram);
  EXPECT_EQ(outcome.status, 0) << outcome.message;
  ExpectMatchesGolden(ReadFile(dir / "result.json"), "whole-course-result.json");
}

// The browser tests play these scripts and compare the page with their shots. Each answers one
// compound, the one its clock draws: should another come up (the course changed), its "correct"
// shot would show a wrong answer and the page would still match it. So the compound and the
// result are checked here.
TEST(WebProblemScript, AnswersTheCompoundItsClockDraws) {
  struct Case {
    const char* script;
    const char* score;  // after the right answer: five points, less one for each hint
  };
  const Case cases[] = {
      {"tests/web/problem.keys", "ｆ・１       ５点"},
      {"tests/web/access.keys", "ｆ・１       ４点"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Scenario s;
    s.Script(ReadScript(c.script));
    EXPECT_EQ(s.Run(), 0) << (s.stop() ? s.stop()->Describe() : "");
    EXPECT_EQ(s.expected_exit(), 0);
    EXPECT_EQ(ShotRow(s.ShotNamed("exercise"), 4).rfind(" 【第１問】 ピクリン酸 ", 0), 0u)
        << "the clock in " << c.script
        << " draws another compound: set it to one that draws ピクリン酸, or answer the compound "
           "it draws";
    const Shot& correct = s.ShotNamed("correct");
    EXPECT_NE(ShotRow(correct, 2).find(c.score), std::string::npos)
        << "the answer did not earn the points of a right one: " << ShotRow(correct, 2);
    EXPECT_NE(ShotRow(correct, 23).find("この物質の説明をしますか（Ｙ／Ｎ）"), std::string::npos);
  }
}

}  // namespace
}  // namespace aromatics
