// The hint in a real window with the real clock: shown at random moments of a second, it stays
// on screen from two to three seconds, as the seconds field moving on by three says, measured
// from the frames the window was given.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "content/content.h"
#include "display/machine.h"
#include "exercise/exercise_internal.h"
#include "host/sdl/sdl_host.h"
#include "sdl_test_support.h"
#include "state/state.h"

// Last: Xlib's macros would clash with names in the headers above.
// clang-format off
#include "x_test_support.h"
// clang-format on

namespace aromatics {
namespace {

using Clock = std::chrono::steady_clock;

// Notes when the presented frames first show the hint's white frame and when they first show
// it gone again.
class HintWatchingHost : public SdlHost {
 public:
  void Present(const Frame& frame, std::span<const Rect> changed) override {
    SdlHost::Present(frame, changed);
    const bool shown = frame.At(359, 271) == 7 && frame.At(623, 351) == 7;
    if (shown && !appeared) {
      appeared = Clock::now();
    } else if (!shown && appeared && !gone) {
      gone = Clock::now();
    }
  }
  std::optional<Clock::time_point> appeared, gone;
};

// Twenty hints in all, in chunks that ctest runs side by side: each takes two to three seconds.
constexpr int kChunks = 4;
constexpr int kHintsPerChunk = 5;

class HintTiming : public ::testing::TestWithParam<int> {};

TEST_P(HintTiming, StaysFromTwoToThreeSecondsFromAnyMomentOfASecond) {
  XvfbServer xvfb("1024x768x24");
  ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
  XServerInUse x_server(xvfb.display());
  HintWatchingHost host;
  std::string error;
  ASSERT_TRUE(host.Open(error)) << error;
  Machine m(host);
  State s;
  CourseReader reader = ReaderOf(s);
  for (int i = 0; i < 12; ++i) i < 6 ? (void)reader.ReadNumber() : (void)reader.ReadText();
  LoadCourseTables(s, m);
  m.Pause(1000);  // the window shows the empty screen

  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> start_micros(0, 999'999);
  for (int hint = 0; hint < kHintsPerChunk; ++hint) {
    // A random moment of the second; the last hint ended just after a second turned over.
    const int delay = start_micros(random);
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    s.flow.MNO = static_cast<float>(1 + (GetParam() * kHintsPerChunk + hint) % 20);
    host.appeared.reset();
    host.gone.reset();
    ShowHint(s, m);
    m.Pause(100);  // the frame without the hint is shown
    ASSERT_TRUE(host.appeared && host.gone) << "hint " << hint;
    const double seconds = std::chrono::duration<double>(*host.gone - *host.appeared).count();
    std::printf("hint %d, begun after %6d µs: shown %.3f s\n", hint, delay, seconds);
    // A present takes a few milliseconds, which may come off the start of the time on screen,
    // and a busy machine may wake the program late.
    EXPECT_GE(seconds, 1.98) << "hint " << hint << " started " << delay << " µs into a second";
    EXPECT_LE(seconds, 3.1) << "hint " << hint << " started " << delay << " µs into a second";
  }
}

INSTANTIATE_TEST_SUITE_P(Chunks, HintTiming, ::testing::Range(0, kChunks));

}  // namespace
}  // namespace aromatics
