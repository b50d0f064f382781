// The replay tool: how a run is judged against its script, the shots it writes, its command line.
#include "host/headless/replay.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/headless/png_io.h"
#include "host/temp_dir.h"

namespace aromatics {
namespace {

KeyScript Parsed(const std::string& text) {
  std::string error;
  std::optional<KeyScript> script = ParseKeyScript(text, error);
  EXPECT_TRUE(script) << error;
  return script ? *script : KeyScript{};
}

// Programs: one that waits for keys for ever, one that ends on ESC with the code 3, one that
// never waits for a key.
int KeyLoop(Machine& m) {
  m.PutText("waiting");
  for (;;) {
    if (m.PollKey() == "\x1b") return 3;
  }
}
int Pauses(Machine& m) {
  for (;;) m.Pause(20000);
}
int Fails(Machine& m) {
  m.PutText("failing");
  throw std::logic_error("no compound left");
}

struct Case {
  const char* name;
  const char* script;
  int (*program)(Machine&);
  int status;
  const char* message;  // start of the message
};

TEST(Replay, JudgesTheRunAgainstTheScript) {
  const Case cases[] = {
      {"expected exit", "wait\ntap esc\nexpect-exit 3", KeyLoop, 0, ""},
      {"wrong exit", "wait\ntap esc\nexpect-exit 0", KeyLoop, 1,
       "the program ended with exit code 3, expected 0"},
      {"script done, no exit expected", "wait\nshot a", KeyLoop, 0, ""},
      {"still waiting though an exit was expected", "wait\nexpect-exit 3", KeyLoop, 1,
       "script exhausted: the program still waits for a key at virtual time 0."},
      {"ended on the last tap", "wait\ntap esc", KeyLoop, 0, ""},
      {"ended with steps left", "wait\ntap esc\nwait\nshot never", KeyLoop, 1,
       "the program ended with exit code 3 with 2 script steps left"},
      {"no progress", "wait", Pauses, 1, "no progress: "},
      {"program error", "wait", Fails, 70, "program error: no compound left"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const ReplayOutcome out = RunReplay(Parsed(c.script), dir.str(), c.program);
    EXPECT_EQ(out.status, c.status) << c.name;
    EXPECT_EQ(out.message.substr(0, std::string(c.message).size()), c.message)
        << c.name << ": " << out.message;
  }
}

TEST(Replay, WritesEveryShotAsPngAndTextIntoANewDirectoryAndKeepsNone) {
  TempDir dir;
  const std::string out_dir = dir / "new/shots";
  const ReplayOutcome out =
      RunReplay(Parsed("wait\nshot first\ntap esc\nexpect-exit 0"), out_dir, KeyLoop);
  EXPECT_EQ(out.status, 1);        // the shot is written even though the exit code is wrong
  EXPECT_TRUE(out.shots.empty());  // written shots are not held in memory
  const std::string text = ReadFile(out_dir + "/first.txt");
  EXPECT_EQ(text.substr(0, 8), "waiting ");
  Frame frame;
  std::string error;
  EXPECT_TRUE(ReadPng(out_dir + "/first.png", frame, error)) << error;
}

TEST(Replay, AShotThatCannotBeWrittenIsAWriteFailureNotAProgramError) {
  TempDir dir;
  std::filesystem::create_directories(dir / "shot.png");  // the picture's name is taken
  const ReplayOutcome out = RunReplay(Parsed("wait\nshot shot"), dir.str(), KeyLoop);
  EXPECT_EQ(out.status, 2);
  EXPECT_NE(out.message.find("shot.png"), std::string::npos) << out.message;
}

TEST(Replay, AnOutputDirectoryThatCannotBeMadeIsReported) {
  TempDir dir;
  std::ofstream(dir / "file") << "x";
  const ReplayOutcome out = RunReplay(Parsed("wait"), dir / "file/sub", KeyLoop);
  EXPECT_EQ(out.status, 2);
  EXPECT_EQ(out.message.substr(0, 13), "cannot create") << out.message;
}

// Names in the directory that are not temporaries.
std::vector<std::string> Leftovers(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name[0] == '.') names.push_back(name);
  }
  return names;
}

// A shot that cannot be written says why, and leaves no temporary file behind, nor half of the
// shot: a picture whose dump cannot be put in place is not put in place either.
TEST(Replay, AShotThatCannotBeWrittenNamesTheReason) {
  struct Case {
    const char* in_the_way;  // a directory of that name, or nullptr
    bool full;               // no file may grow, as on a full disk
    const char* message;     // after "cannot write DIR/"
  };
  const Case cases[] = {
      {"s.png", false, "s.png: Is a directory"},
      {"s.txt", false, "s.txt: Is a directory"},
      {nullptr, true, "s.png: File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TempDir dir;
    if (c.in_the_way != nullptr) std::filesystem::create_directories(dir / c.in_the_way);
    rlimit old_limit{};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    void (*old_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    if (c.full) {
      rlimit limit = old_limit;
      limit.rlim_cur = 0;
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    const ReplayOutcome out = RunReplay(Parsed("wait\nshot s"), dir.str(), KeyLoop);
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(out.status, 2);
    EXPECT_EQ(out.message, "cannot write " + dir.str() + "/" + c.message);
    EXPECT_EQ(Leftovers(dir.str()), std::vector<std::string>{});
    for (const char* name : {"s.png", "s.txt"}) {
      EXPECT_FALSE(std::filesystem::is_regular_file(dir / name)) << name;
    }
  }
}

// The output directory comes from the command line: a line feed in it stays on the one line.
TEST(Replay, AWriteFailureMessageIsOneLineWhateverThePath) {
  TempDir dir;
  const std::string odd = dir / "a\nb";
  std::filesystem::create_directories(odd + "/s.png");
  const ReplayOutcome out = RunReplay(Parsed("wait\nshot s"), odd, KeyLoop);
  EXPECT_EQ(out.status, 2);
  EXPECT_EQ(out.message, "cannot write " + dir / "a\\nb" + "/s.png: Is a directory");
}

TEST(Replay, AnEmptyOutputDirectoryIsRefusedBeforeTheProgramStarts) {
  bool started = false;
  const ReplayOutcome out = RunReplay(Parsed("wait\nshot a"), "", [&](Machine& m) {
    started = true;
    return KeyLoop(m);
  });
  EXPECT_EQ(out.status, 2);
  EXPECT_EQ(out.message, "the output directory is an empty name");
  EXPECT_FALSE(started);
  EXPECT_TRUE(out.shots.empty());
}

TEST(Replay, InMemoryTheShotsAreOnlyReturned) {
  const ReplayOutcome out = RunReplayInMemory(Parsed("wait\nshot a\nshot b"), KeyLoop);
  EXPECT_EQ(out.status, 0) << out.message;
  ASSERT_EQ(out.shots.size(), 2u);
  EXPECT_EQ(out.shots[1].name, "b");
  EXPECT_EQ(out.shots[0].text.substr(0, 8), "waiting ");
}

// The tool itself: its command line, and its exit status for script errors (the binary is
// built beside the tests; skipped when it is not there yet).
TEST(ReplayTool, CommandLine) {
  const std::string tool = std::string(AROMATICS_BINARY_DIR) + "/aromatics-replay";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << tool << " not built";
  TempDir dir;
  std::ofstream(dir / "bad.keys") << "wait\npress nokey\n";
  std::ofstream(dir / "long.keys") << "wait\n" << std::string(5000, 'w') << "\n";
  std::filesystem::create_directory(dir / "dir.keys");
  ASSERT_EQ(mkfifo((dir / "pipe.keys").c_str(), 0600), 0);
  // Larger than the limit without taking the room: sparse files.
  std::ofstream(dir / "huge.keys") << "wait\n";
  std::filesystem::resize_file(dir / "huge.keys", kMaxScriptFileBytes + 1);
  std::ofstream(dir / "limit.keys") << "wait\n";
  std::filesystem::resize_file(dir / "limit.keys", kMaxScriptFileBytes);
  const std::string to = " " + dir / "out";
  const std::string see_help = "; see 'aromatics-replay --help'\n";
  struct Case {
    std::string args;
    int exit_code;
    std::string out;  // the first line of stdout
    std::string err;  // all of stderr
  };
  const Case cases[] = {
      {"--help", 0, "Usage: aromatics-replay SCRIPT OUTDIR\n", ""},
      {"-h", 0, "Usage: aromatics-replay SCRIPT OUTDIR\n", ""},
      {"--version", 0, "aromatics-replay " AROMATICS_VERSION "\n", ""},
      {"", 2, "", "aromatics-replay: expected SCRIPT and OUTDIR" + see_help},
      {"a b c", 2, "", "aromatics-replay: expected SCRIPT and OUTDIR" + see_help},
      {"--bogus a b", 2, "", "aromatics-replay: unknown option '--bogus'" + see_help},
      {"-x a b", 2, "", "aromatics-replay: unknown option '-x'" + see_help},
      {"--version=2", 2, "", "aromatics-replay: option '--version' takes no value" + see_help},
      {dir / "bad.keys " + dir / "out", 2, "",
       "aromatics-replay: " + dir / "bad.keys" + ": line 2: unknown key 'nokey'\n"},
      {"--" + std::string(100, 'x') + "\\x01 a b", 2, "",
       "aromatics-replay: unknown option '--" + std::string(38, 'x') + "…'" + see_help},
      // Only a regular file of bounded size is read, and its lines are bounded too.
      {dir / "missing.keys" + to, 2, "",
       "aromatics-replay: cannot read " + dir / "missing.keys" + ": No such file or directory\n"},
      {dir / "dir.keys" + to, 2, "",
       "aromatics-replay: cannot read " + dir / "dir.keys" + ": is a directory\n"},
      {"/dev/zero" + to, 2, "", "aromatics-replay: cannot read /dev/zero: not a regular file\n"},
      {dir / "pipe.keys" + to, 2, "",
       "aromatics-replay: cannot read " + dir / "pipe.keys" + ": not a regular file\n"},
      {dir / "huge.keys" + to, 2, "",
       "aromatics-replay: cannot read " + dir / "huge.keys" + ": larger than 16 MiB\n"},
      {dir / "long.keys" + to, 2, "",
       "aromatics-replay: " + dir / "long.keys" + ": line 2: longer than 4096 bytes\n"},
      // At the limit the file is read, and then refused for its line of NUL bytes.
      {dir / "limit.keys" + to, 2, "",
       "aromatics-replay: " + dir / "limit.keys" + ": line 2: longer than 4096 bytes\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const std::string out = dir / "out.txt", err = dir / "err.txt";
    const int rc =
        std::system(("timeout 20 " + tool + " " + c.args + " >" + out + " 2>" + err).c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), c.exit_code);
    const std::string printed = ReadFile(out);
    EXPECT_EQ(printed.substr(0, printed.find('\n') + 1), c.out);
    EXPECT_EQ(ReadFile(err), c.err);
  }
}

}  // namespace
}  // namespace aromatics
