// The real program starting on an X server whose window manager starts at the same instant, or
// takes the root and never answers: the window shows, or the program goes on after a bounded
// wait, and SIGTERM or SIGINT during that wait end it at once.
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "host/sdl/x11_window_manager.h"
#include "host/temp_dir.h"
#include "sdl_test_support.h"

// Last: Xlib's macros would clash with names in the headers above.
// clang-format off
#include "x_test_support.h"
// clang-format on

extern char** environ;

namespace aromatics {
namespace {

using Clock = std::chrono::steady_clock;

// Starts `argv` with the environment and the given variables (NAME=value) set; -1 on failure.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& variables) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const std::string& v : variables) {
      replaced = replaced || entry.compare(0, v.find('=') + 1, v, 0, v.find('=') + 1) == 0;
    }
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), variables.begin(), variables.end());
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  args.push_back(nullptr);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits up to `limit` for the process to end; false (and the process killed) when it did not.
bool Ended(pid_t pid, std::chrono::milliseconds limit, int& status) {
  const Clock::time_point until = Clock::now() + limit;
  while (Clock::now() < until) {
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return false;
}

// A variable of the environment with more options after those it has: NAME=old:more.
std::string WithMore(const char* name, const std::string& more) {
  const char* old = std::getenv(name);
  return std::string(name) + "=" + (old && *old ? std::string(old) + ":" : "") + more;
}

// The desktop program on `display`, typing F1 and Y from when its window is made (so that it
// ends with 0 once it runs), noting its window in `log`.
pid_t StartProgram(const std::string& display, const std::string& log) {
  return Spawn({AROMATICS_PROGRAM},
               {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "LD_PRELOAD=" AROMATICS_TEST_PRELOAD,
                "AROMATICS_WINDOW_LOG=" + log,
                // Under the sanitizers: the preloaded library comes before their runtime, which
                // is fine here, and the known leak of libdbus is suppressed by its whole stack.
                WithMore("ASAN_OPTIONS", "verify_asan_link_order=0"),
                WithMore("LSAN_OPTIONS", "fast_unwind_on_malloc=0:print_suppressions=0")});
}

// Fifty starts in all, in chunks that ctest runs side by side.
constexpr int kChunks = 5;
constexpr int kStartsPerChunk = 10;

class StartUp : public ::testing::TestWithParam<int> {};

// A window manager started at the same instant as the program may lose its request to map the
// window; the program asks again, and its window shows.
TEST_P(StartUp, WithAWindowManagerStartedAtTheSameInstantTheWindowShows) {
  TempDir dir;
  for (int start = 0; start < kStartsPerChunk; ++start) {
    SCOPED_TRACE("start " + std::to_string(GetParam() * kStartsPerChunk + start));
    XvfbServer xvfb("1280x1024x24");
    ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
    const std::string log = dir / ("window-" + std::to_string(start) + ".txt");
    const Clock::time_point started = Clock::now();
    const pid_t manager = Spawn({"openbox"}, {"DISPLAY=" + xvfb.display()});
    const pid_t program = StartProgram(xvfb.display(), log);
    ASSERT_GT(manager, 0);
    ASSERT_GT(program, 0);
    int status = 0;
    const bool ended = Ended(program, std::chrono::seconds(20), status);
    std::printf("start %d: the program ended %.3f s after it was started\n",
                GetParam() * kStartsPerChunk + start,
                std::chrono::duration<double>(Clock::now() - started).count());
    kill(manager, SIGTERM);
    waitpid(manager, nullptr, 0);
    ASSERT_TRUE(ended) << "the program hung";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_NE(ReadFile(log).find("shown "), std::string::npos) << ReadFile(log);
  }
}

INSTANTIATE_TEST_SUITE_P(Chunks, StartUp, ::testing::Range(0, kChunks));

// A window manager that has taken the root's map requests and never answers them: what it
// sees. It holds them from before the program starts until it goes.
class DeafWindowManager {
 public:
  explicit DeafWindowManager(const std::string& display) : d_(XOpenDisplay(display.c_str())) {
    if (!d_) return;
    XSelectInput(d_, DefaultRootWindow(d_), SubstructureRedirectMask);
    XSync(d_, False);
  }
  ~DeafWindowManager() {
    if (d_) XCloseDisplay(d_);
  }
  DeafWindowManager(const DeafWindowManager&) = delete;
  DeafWindowManager& operator=(const DeafWindowManager&) = delete;

  bool ok() const { return d_ != nullptr; }
  // Waits up to `limit` for the next request to map a window; false when none came.
  bool MapRequested(std::chrono::milliseconds limit) {
    const Clock::time_point until = Clock::now() + limit;
    for (;;) {
      while (XPending(d_)) {
        XEvent e;
        XNextEvent(d_, &e);
        if (e.type == MapRequest) return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
      if (left.count() <= 0) return false;
      pollfd p{ConnectionNumber(d_), POLLIN, 0};
      poll(&p, 1, static_cast<int>(left.count()));
    }
  }

 private:
  Display* d_;
};

TEST(StartUp, AnEndSignalWhileWaitingForTheWindowEndsTheProgramAtOnce) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    XvfbServer xvfb("1280x1024x24");
    ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
    DeafWindowManager manager(xvfb.display());
    ASSERT_TRUE(manager.ok());
    TempDir dir;
    const pid_t program = StartProgram(xvfb.display(), dir / "window.txt");
    ASSERT_GT(program, 0);
    ASSERT_TRUE(manager.MapRequested(std::chrono::seconds(20)));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // well into the wait
    const Clock::time_point sent = Clock::now();
    kill(program, signal);
    int status = 0;
    ASSERT_TRUE(Ended(program, std::chrono::seconds(1), status)) << "still running after 1 s";
    const double seconds = std::chrono::duration<double>(Clock::now() - sent).count();
    std::printf("%s ended the program in %.3f s\n", strsignal(signal), seconds);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
  }
}

TEST(StartUp, AWindowManagerThatNeverAnswersIsAskedAgainThenTheProgramGoesOn) {
  XvfbServer xvfb("1280x1024x24");
  ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
  DeafWindowManager manager(xvfb.display());
  ASSERT_TRUE(manager.ok());
  TempDir dir;
  const pid_t program = StartProgram(xvfb.display(), dir / "window.txt");
  ASSERT_GT(program, 0);
  int requests = 0;
  while (manager.MapRequested(std::chrono::milliseconds(kMapRequestAgainMs + 1'500))) ++requests;
  EXPECT_EQ(requests, kShowWaitLimitMs / kMapRequestAgainMs);
  // It went on: the preloaded F1 and Y end it.
  int status = 0;
  ASSERT_TRUE(Ended(program, std::chrono::seconds(20), status)) << "the program hung";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
}  // namespace aromatics
