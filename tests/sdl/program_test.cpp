// The real program on the desktop host: it runs, f·1 then y ends it, the close button ends it,
// and without a display it says why in one line.
#include "shell/program.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>

#include "display/machine.h"
#include "host/sdl/sdl_host.h"
#include "sdl_test_support.h"

namespace aromatics {
namespace {

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseOffscreenVideo();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError();
    std::string error;
    ASSERT_TRUE(host_.Open(error)) << error;
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_TIMER); }

  // Runs the program with the scripted events; a watchdog closes the window after 10 s.
  int Run(std::vector<std::pair<uint32_t, SDL_Event>> events, double& seconds) {
    static std::atomic<bool> watchdog_fired;
    watchdog_fired = false;
    EventScript script(std::move(events));
    const SDL_TimerID watchdog = SDL_AddTimer(
        10'000,
        [](uint32_t, void*) -> uint32_t {
          watchdog_fired = true;
          Push(QuitEvent());
          return 0;
        },
        nullptr);
    Machine machine(host_);
    const auto start = std::chrono::steady_clock::now();
    script.Start();
    const int code = RunProgram(machine);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    SDL_RemoveTimer(watchdog);
    EXPECT_FALSE(watchdog_fired) << "the program did not end by itself";
    return code;
  }

  QuestionWatchingHost host_;
};

TEST_F(ProgramTest, F1ThenYEndsTheProgramWithExitCodeZero) {
  double seconds = 0;
  const int code = Run({{300, KeyEvent(SDL_SCANCODE_F1, true)},
                        {350, KeyEvent(SDL_SCANCODE_F1, false)},
                        {600, KeyEvent(SDL_SCANCODE_Y, true)},
                        {650, KeyEvent(SDL_SCANCODE_Y, false)}},
                       seconds);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(host_.question_shown);
  EXPECT_LT(seconds, 5.0);
}

TEST_F(ProgramTest, TheCloseButtonEndsTheProgramWithExitCodeZero) {
  double seconds = 0;
  const int code = Run({{300, QuitEvent()}}, seconds);
  EXPECT_EQ(code, 0);
  EXPECT_LT(seconds, 5.0);
}

TEST(NoDisplayTest, OpenFailsWithOneLineNamingTheReason) {
  const char* display = std::getenv("DISPLAY");
  const std::string saved_display = display ? display : "";
  unsetenv("DISPLAY");
  setenv("SDL_VIDEODRIVER", "x11", 1);
  {
    SdlHost host;
    std::string error;
    EXPECT_FALSE(host.Open(error));
    EXPECT_NE(error.find("x11"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    Keyboard keyboard;
    EXPECT_TRUE(host.PumpInput(keyboard));  // an unopened host is inert, not a crash
    host.Present(Frame{}, {&kWholeScreen, 1});
  }
  if (display) setenv("DISPLAY", saved_display.c_str(), 1);
  UseOffscreenVideo();
}

TEST(NoDisplayTest, TheProgramSaysWhyInOneLineAndFails) {
  // Named driver, and no driver named at all (the variable unset, empty or blank): none may run
  // the program unseen.
  for (const char* driver :
       {"SDL_VIDEODRIVER=x11", "-u SDL_VIDEODRIVER", "SDL_VIDEODRIVER=", "'SDL_VIDEODRIVER= '"}) {
    SCOPED_TRACE(driver);
    std::string output;
    const int status = RunCommand(std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u "
                                              "XDG_RUNTIME_DIR ") +
                                      driver + " timeout 10 '" AROMATICS_PROGRAM "' 2>&1",
                                  output);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(WEXITSTATUS(status), 124) << "the program ran without a display";
    EXPECT_EQ(output.rfind("aromatics: cannot open the display: DISPLAY is not set", 0), 0u)
        << output;
    EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
  }
}

// On a real X server the program opens its window and F1, Y end it with exit code 0. Under the
// sanitizers that includes the leak check at exit: nothing of the program's own may leak, and the
// one known leak of libdbus is suppressed (tests/sanitizer/lsan-suppressions.txt).
TEST(XServerTest, TheProgramOpensItsWindowAndEndsWithExitCodeZero) {
  XvfbServer xvfb;
  ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
  const std::string log =
      std::string(::testing::TempDir()) + "aromatics-window-" + std::to_string(getpid()) + ".txt";
  std::remove(log.c_str());
  std::string output;
  const int status =
      RunCommand("env -u WAYLAND_DISPLAY DISPLAY=" + xvfb.display() +
                     " SDL_VIDEODRIVER=x11"
                     " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\""
                     " LSAN_OPTIONS=\"${LSAN_OPTIONS:+$LSAN_OPTIONS:}fast_unwind_on_malloc=0:print_"
                     "suppressions=0\""
                     " LD_PRELOAD='" AROMATICS_TEST_PRELOAD "' AROMATICS_WINDOW_LOG='" +
                     log + "' timeout 60 '" AROMATICS_PROGRAM "' 2>&1",
                 output);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_EQ(output, "");
  std::FILE* f = std::fopen(log.c_str(), "r");
  char line[64] = "";
  if (f) {
    if (!std::fgets(line, sizeof line, f)) line[0] = '\0';
    std::fclose(f);
  }
  EXPECT_EQ(std::string(line).rfind("window ", 0), 0u) << "no window opened";
  std::remove(log.c_str());
}

}  // namespace
}  // namespace aromatics
