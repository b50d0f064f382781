// The real program through a whole course from the example key script, headless and fast.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "content/course_reader.h"
#include "display/text.h"
#include "support/scenario.h"

namespace aromatics {
namespace {

// Replays the example key script through a Scenario, requires a clean exit with the script used
// up, then reads the named screen shots back to check each problem's header. The run must finish
// first, because the shots are looked up by name afterwards.
TEST(WholeCourse, TheExampleScriptRunsEveryProblemToTheEnd) {
  const std::string path =
      std::string(AROMATICS_GOLDEN_DIR) + "/../../tools/replay/examples/whole-course.keys";
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  std::ostringstream text;
  text << in.rdbuf();

  Scenario s;
  s.Script(text.str());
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
  // Shots are numbered from 1 with two digits, so problem 3 is looked up as "p03".
  for (int i = 1; i <= kCourseCompounds; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "p%02d", i);
    std::istringstream lines(s.ShotNamed(name).text);
    std::string line;
    // Five reads leave line holding row 4, the header row.
    for (int r = 0; r <= 4; ++r) std::getline(lines, line);
    EXPECT_EQ(line.find(" 【第" + ToFullWidth(std::to_string(i)) + "問】 "), 0u) << line;
    // Cutting at the closing bracket drops the problem number, so a compound asked twice gives
    // equal strings and the set comes up short.
    headers.insert(line.substr(line.find("】")));
  }
  EXPECT_EQ(headers.size(), static_cast<size_t>(kCourseCompounds)) << "every compound asked once";
  EXPECT_LT(ms, 5000.0);
}

}  // namespace
}  // namespace aromatics
