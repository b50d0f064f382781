// A burst of full-screen toggles on a real X server without a window manager: the program stays
// responsive, and the quit question comes as quickly as without the burst.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>

#include "display/machine.h"
#include "sdl_test_support.h"
#include "shell/program.h"

namespace aromatics {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBurst = 1000;

std::atomic<int64_t> g_f1_at_us{0};

int64_t MicrosSinceEpoch(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
}

// From SDL's timer thread, all at once as a burst: kBurst presses and releases of F11, then F1.
uint32_t PushBurstThenF1(uint32_t, void*) {
  for (int i = 0; i < kBurst; ++i) {
    Push(KeyEvent(SDL_SCANCODE_F11, true));
    Push(KeyEvent(SDL_SCANCODE_F11, false));
  }
  g_f1_at_us = MicrosSinceEpoch(Clock::now());
  Push(KeyEvent(SDL_SCANCODE_F1, true));
  Push(KeyEvent(SDL_SCANCODE_F1, false));
  return 0;
}

uint32_t CloseTheWindow(uint32_t, void* fired) {
  *static_cast<std::atomic<bool>*>(fired) = true;
  Push(QuitEvent());
  return 0;
}

TEST(FullScreenBurst, TheQuitQuestionComesWithinHalfASecondOfF1AfterAThousandF11Presses) {
  XvfbServer xvfb;
  ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
  setenv("DISPLAY", xvfb.display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  unsetenv("WAYLAND_DISPLAY");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError();
  {
    QuestionWatchingHost host;
    std::string error;
    ASSERT_TRUE(host.Open(error)) << error;
    host.on_question = [] {
      Push(KeyEvent(SDL_SCANCODE_Y, true));
      Push(KeyEvent(SDL_SCANCODE_Y, false));
    };
    std::atomic<bool> watchdog_fired{false};
    const SDL_TimerID burst = SDL_AddTimer(500, PushBurstThenF1, nullptr);
    const SDL_TimerID watchdog = SDL_AddTimer(30'000, CloseTheWindow, &watchdog_fired);
    Machine machine(host);
    const Clock::time_point start = Clock::now();
    const int code = RunProgram(machine);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    SDL_RemoveTimer(burst);
    SDL_RemoveTimer(watchdog);

    EXPECT_FALSE(watchdog_fired) << "the program did not end by itself";
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(host.question_shown);
    const double delay = (MicrosSinceEpoch(host.question_at) - g_f1_at_us) / 1e6;
    std::printf("quit question %.3f s after F1, program ended after %.1f s\n", delay, seconds);
    EXPECT_LT(delay, 0.5);
  }
  SDL_QuitSubSystem(SDL_INIT_TIMER);
}

}  // namespace
}  // namespace aromatics
