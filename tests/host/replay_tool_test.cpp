// The replay tool run as a program: scripts that must end soon with one line, runs stopped by
// SIGINT or SIGTERM at random moments, and a disk that fills up, none of which may leave a
// partial or broken file behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "dump_invariants.h"
#include "host/headless/png_io.h"
#include "host/temp_dir.h"

extern char** environ;

namespace aromatics {
namespace {

const std::string kTool = std::string(AROMATICS_BINARY_DIR) + "/aromatics-replay";

// The longest wait a script may ask for, a day; an hour under the sanitizers, where a key poll
// costs some fifty times as much.
#ifdef __SANITIZE_ADDRESS__
constexpr int kLongestWaitSeconds = 3600;
#else
constexpr int kLongestWaitSeconds = 86400;
#endif

struct ToolRun {
  int exit_code = -1;   // -1 when the tool did not exit on its own
  int term_signal = 0;  // the signal that ended it, when it did not exit
  std::string err;
  double seconds = 0;
};

// Runs the tool with `args`, its stderr into a file, calling `while_running` (when given) with
// its process id once it is started. A run that lasts longer than `limit_seconds` is killed
// (SIGKILL) then.
ToolRun RunTool(const std::vector<std::string>& args, const std::string& err_path,
                double limit_seconds, const std::function<void(pid_t)>& while_running = {}) {
  std::vector<std::string> argv_text = {kTool};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  pid_t pid = -1;
  ToolRun run;
  const int spawned = posix_spawn(&pid, kTool.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return run;
  if (while_running) while_running(pid);
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (elapsed() > limit_seconds) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  run.seconds = elapsed();
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.term_signal = WTERMSIG(status);
  run.err = ReadFile(err_path);
  return run;
}

// Empty when every file of the directory is a whole shot: a PNG of the screen that decodes and
// a text dump that reads as one, in pairs, and nothing else (no temporary file); else the first
// fault.
std::string ShotFault(const std::string& dir) {
  std::map<std::string, int> parts;  // name → 1 (png) | 2 (txt) | 4 (meaning.txt)
  constexpr std::string_view kMeaning = ".meaning.txt";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string file = entry.path().filename().string();
    const std::string ext = entry.path().extension().string();
    const std::string stem = entry.path().stem().string();
    if (file == "result.json") {
      // The result card of a run that started a problem: a whole JSON object.
      const std::string text = ReadFile(entry.path().string());
      if (text.rfind("{\n", 0) != 0 || !text.ends_with("}\n")) return file + ": not whole";
      continue;
    }
    if (file.size() > kMeaning.size() && file.ends_with(kMeaning)) {
      // The description's lines, then the announcements after a line of its own.
      const std::string text = ReadFile(entry.path().string());
      if (text.find("announced\n") == std::string::npos || text.back() != '\n') {
        return file + ": not a whole description";
      }
      parts[file.substr(0, file.size() - kMeaning.size())] |= 4;
    } else if (ext == ".png") {
      Frame frame;
      std::string error;
      if (!ReadPng(entry.path().string(), frame, error)) return file + ": " + error;
      parts[stem] |= 1;
    } else if (ext == ".txt") {
      const std::string fault = DumpFault(ReadFile(entry.path().string()));
      if (!fault.empty()) return file + ": " + fault;
      parts[stem] |= 2;
    } else {
      return "a file that is not a shot: " + file;
    }
  }
  for (const auto& [name, mask] : parts) {
    if (mask != 7) return name + ": not all of .png, .txt and .meaning.txt";
  }
  return "";
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A script of many shots at the title screen, over a few names again and again: each new shot
// of a name replaces a whole one.
std::string ManyShots(int shots, int names) {
  std::string text = "wait\n";
  for (int i = 0; i < shots; ++i) text += "shot s" + std::to_string(i % names) + "\n";
  return text;
}

TEST(ReplayTool, EndsSoonWithOneLine) {
  if (!std::filesystem::exists(kTool)) GTEST_SKIP() << kTool << " not built";
  TempDir dir;
  std::string crlf;
  for (char c :
       ReadFile(std::string(AROMATICS_SOURCE_DIR) + "/tools/replay/examples/whole-course.keys")) {
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  struct Case {
    const char* name;
    std::string script;
    std::string out_dir;  // under the scratch directory; empty stays empty
    int exit_code;
    std::string err;  // after "aromatics-replay: "; the script's path is SCRIPT
    double max_seconds;
  };
  const Case cases[] = {
      {"a wait for a far time", "wait\nat 999999999s\n", "out", 2,
       "SCRIPT: line 2: advance and at steps reach past 24 hours of virtual time", 5},
      {"advances of days", "advance 86400s\nadvance 86400s\n", "out", 2,
       "SCRIPT: line 2: advance and at steps reach past 24 hours of virtual time", 5},
      // The whole day: the clock moves 10 ms a key poll, some 8.6 million polls.
      {"the longest wait there is",
       "wait\nat " + std::to_string(kLongestWaitSeconds) + "s\nshot late\n", "out", 0, "", 30},
      {"form feeds before type", "wait\ntap f1\nwait\n\f\f\f\ftype n\nwait\nshot resumed\n", "out",
       0, "", 20},
      {"a CRLF script", crlf, "out", 0, "", 20},
      {"an empty output directory", "wait\nshot title\n", "", 2,
       "the output directory is an empty name", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string script = dir / "case.keys";
    WriteText(script, c.script);
    const std::string out = c.out_dir.empty() ? "" : dir / c.out_dir;
    const ToolRun run = RunTool({script, out}, dir / "err.txt", c.max_seconds);
    EXPECT_EQ(run.exit_code, c.exit_code);
    std::string err = c.err;
    if (err.rfind("SCRIPT", 0) == 0) err = script + err.substr(6);
    EXPECT_EQ(run.err, err.empty() ? "" : "aromatics-replay: " + err + "\n");
    EXPECT_LT(run.seconds, c.max_seconds);
    if (!out.empty() && std::filesystem::exists(out)) {
      EXPECT_EQ(ShotFault(out), "");
      std::filesystem::remove_all(out);
    }
  }
}

// --help and --version whose text cannot be written fail as the desktop program's do: exit 1 and
// one line on stderr.
TEST(ReplayTool, HelpOrVersionThatCannotBeWrittenFails) {
  if (!std::filesystem::exists(kTool)) GTEST_SKIP() << kTool << " not built";
  TempDir dir;
  for (const char* args : {"--help", "--version"}) {
    SCOPED_TRACE(args);
    const std::string err = dir / "err.txt";
    const int status = std::system((kTool + " " + args + " >/dev/full 2>" + err).c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadFile(err),
              "aromatics-replay: cannot write to the standard output: No space left on device\n");
  }
}

// Runs stopped at random moments leave only whole shots, and a name shot again is either kept
// as it was or replaced by a whole new file. A stopped run exits with 128 + the signal.
TEST(ReplayTool, AStoppedRunLeavesOnlyWholeShots) {
  if (!std::filesystem::exists(kTool)) GTEST_SKIP() << kTool << " not built";
  TempDir dir;
  const std::string script = dir / "shots.keys", out = dir / "out";
  WriteText(script, ManyShots(150, 7));
  // Seconds until the directory changes (the tool makes its first temporary file), at most 60.
  auto first_write = [&out] {
    const auto before = std::filesystem::last_write_time(out);
    const auto start = std::chrono::steady_clock::now();
    std::chrono::duration<double> waited{};
    while (std::filesystem::last_write_time(out) == before && waited.count() < 60) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      waited = std::chrono::steady_clock::now() - start;
    }
    return waited.count();
  };
  // Whole runs, to know how long the writing lasts here.
  std::filesystem::create_directories(out);
  double start_up = 0;
  const ToolRun whole =
      RunTool({script, out}, dir / "err.txt", 120, [&](pid_t) { start_up = first_write(); });
  ASSERT_EQ(whole.exit_code, 0) << whole.err;
  ASSERT_EQ(ShotFault(out), "");
  // From the first write on, a moment within the writing. How long the writing lasts varies
  // with the machine's load: after a run that ended before its signal, the moments come sooner.
  std::mt19937 random(19);
  std::uniform_real_distribution<double> fraction(0, 1);
  double writing = whole.seconds - start_up;
  int stopped = 0;
  for (int i = 0; i < 24; ++i) {
    const int signal = i % 2 == 0 ? SIGINT : SIGTERM;
    const double after = fraction(random) * writing;
    SCOPED_TRACE("run " + std::to_string(i) + ": signal " + std::to_string(signal) + " " +
                 std::to_string(after) + " s after the first write");
    const ToolRun run = RunTool({script, out}, dir / "err.txt", 120, [&](pid_t pid) {
      first_write();
      std::this_thread::sleep_for(std::chrono::duration<double>(after));
      ::kill(pid, signal);
    });
    if (run.exit_code == 128 + signal) {
      ++stopped;
      EXPECT_EQ(run.err, std::string("aromatics-replay: stopped by ") +
                             (signal == SIGINT ? "SIGINT" : "SIGTERM") + "\n");
    } else {
      EXPECT_EQ(run.exit_code, 0) << run.err;  // it had ended before the signal came
      writing /= 2;
    }
    ASSERT_EQ(ShotFault(out), "");
  }
  EXPECT_GT(stopped, 12);  // most signals came while the run was going on
}

// A full disk: the shot that does not fit is reported and leaves no partial file; the shots
// before it, and an older shot of the same name, stay whole. A small tmpfs where one can be
// mounted (a mount namespace of its own), and always a file size limit, which fails a write the
// same way.
TEST(ReplayTool, AFullDiskLeavesNoPartialFile) {
  if (!std::filesystem::exists(kTool)) GTEST_SKIP() << kTool << " not built";
  TempDir dir;
  const std::string script = dir / "shots.keys", out = dir / "out", err = dir / "err.txt";
  WriteText(script, ManyShots(30, 30));
  // The same shots, once whole, so that the failing runs have whole files to keep.
  const std::string first = dir / "first.keys";
  WriteText(first, ManyShots(3, 3));

  struct Case {
    const char* name;
    std::string command;  // runs the tool twice, into `out`, the second time with a full disk
    std::string reason;
  };
  const std::string tool_first = kTool + " " + first + " " + out + " 2>/dev/null; ";
  const std::string tool = kTool + " " + script + " " + out + " 2>" + err;
  const Case cases[] = {
      // The picture alone is larger than 4 KB (8 blocks of 512 bytes).
      {"file size limit", tool_first + "trap '' XFSZ; ulimit -f 8; exec " + tool, "File too large"},
      {"small tmpfs",
       "unshare --mount --map-root-user sh -c 'mkdir -p " + out +
           " && mount -t tmpfs -o size=64k "
           "none " +
           out + " && " + tool_first + tool + "; echo $? > " + dir / "rc" + "; cp -a " + out +
           "/. " + dir / "copy" + "'",
       "No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(out);
    std::filesystem::remove_all(dir / "copy");
    std::filesystem::create_directories(out);
    std::filesystem::create_directories(dir / "copy");
    const int rc = std::system(("(" + c.command + ") >/dev/null 2>&1").c_str());
    std::string kept = out;
    int code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    if (std::string(c.name) == "small tmpfs") {
      if (!std::filesystem::exists(dir / "rc")) {
        std::printf("no tmpfs could be mounted here; only the file size limit is tried\n");
        continue;
      }
      code = std::atoi(ReadFile(dir / "rc").c_str());
      kept = dir / "copy";
    }
    EXPECT_EQ(code, 2);
    const std::string message = ReadFile(err);
    EXPECT_EQ(message.rfind("aromatics-replay: cannot write " + out + "/s", 0), 0u) << message;
    EXPECT_NE(message.find(": " + c.reason + "\n"), std::string::npos) << message;
    EXPECT_EQ(ShotFault(kept), "");
    for (const char* name : {"s0", "s1", "s2"}) {
      EXPECT_TRUE(std::filesystem::exists(kept + "/" + name + ".png")) << name;
    }
  }
}

}  // namespace
}  // namespace aromatics
