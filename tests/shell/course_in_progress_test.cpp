// When the host is told that a course is under way: from the moment SPACE leaves the title
// screen, not during the opening or the title, and again not after the program went back to it.
#include <gtest/gtest.h>

#include "display/machine.h"
#include "shell/program.h"
#include "support/fake_host.h"

namespace aromatics {
namespace {

using K = Pc98Key;

// A key pressed and let go at a moment of virtual time.
void TapAt(testing::FakeHost& host, int64_t at_micros, K key) {
  host.At(at_micros, [key](Keyboard& k) { k.Press(key); });
  host.At(at_micros + 1, [key](Keyboard& k) { k.Release(key); });
}

TEST(CourseInProgress, BeginsWhenTheLearnerLeavesTheTitle) {
  testing::FakeHost host;
  constexpr int64_t kSpaceAt = 30'000'000;  // the opening is over, the title waits
  constexpr int64_t kQuitAt = 40'000'000;
  // f·1 and Y at the title end the program without a course.
  TapAt(host, 20'000'000, K::F1);
  TapAt(host, 21'000'000, K::N);
  TapAt(host, kSpaceAt, K::Space);
  TapAt(host, kQuitAt, K::F1);
  TapAt(host, kQuitAt + 1'000'000, K::Y);
  auto machine = std::make_unique<Machine>(host);
  EXPECT_EQ(RunProgram(*machine), 0);
  ASSERT_EQ(host.course_in_progress.size(), 2u);
  EXPECT_EQ(host.course_in_progress[0], (std::pair<int64_t, bool>{0, false}));
  EXPECT_TRUE(host.course_in_progress[1].second);
  EXPECT_GE(host.course_in_progress[1].first, kSpaceAt);
  EXPECT_LT(host.course_in_progress[1].first, kQuitAt);
}

}  // namespace
}  // namespace aromatics
