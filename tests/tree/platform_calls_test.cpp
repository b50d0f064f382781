// The core calls nothing outside itself: no function or object of the C and C++ libraries that
// reaches files, the console, the environment, the process, the clock, a random device or
// threads appears in a core file, whatever that file includes. The Host is the only door.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kCoreFolders = {"display",  "state",   "content", "flow",
                                               "exercise", "opening", "shell"};

// What a name of the libraries reaches. A call name counts where it is called (a name followed
// by an opening parenthesis) or named with its namespace (std::getenv, also taken by address);
// an object or type name counts wherever it stands. Member calls (x.time(), p->exit()) are the
// program's own.
enum class Use { kCall, kAny };
struct Door {
  const char* reaches;
  Use use;
};

const std::map<std::string, Door>& Doors() {
  static const std::map<std::string, Door> doors = [] {
    std::map<std::string, Door> d;
    auto add = [&d](const char* reaches, Use use, std::initializer_list<const char*> names) {
      for (const char* name : names) d.emplace(name, Door{reaches, use});
    };
    add("files", Use::kCall,
        {"fopen",   "freopen", "fclose",  "fflush",   "fread",   "fwrite",  "fgetc",
         "fgets",   "fputc",   "fputs",   "getc",     "putc",    "ungetc",  "fseek",
         "ftell",   "fgetpos", "fsetpos", "rewind",   "feof",    "ferror",  "clearerr",
         "setbuf",  "setvbuf", "fprintf", "vfprintf", "fscanf",  "vfscanf", "rename",
         "tmpfile", "tmpnam",  "unlink",  "mkdir",    "opendir", "dlopen"});
    add("files", Use::kAny,
        {"FILE", "fstream", "ifstream", "ofstream", "filebuf", "wfstream", "wifstream", "wofstream",
         "filesystem"});
    add("the console", Use::kCall,
        {"printf", "vprintf", "puts", "putchar", "getchar", "gets", "scanf", "vscanf", "perror",
         "wprintf", "wscanf"});
    add("the console", Use::kAny,
        {"cin", "cout", "cerr", "clog", "wcin", "wcout", "wcerr", "wclog", "stdin", "stdout",
         "stderr"});
    add("the environment", Use::kCall,
        {"getenv", "secure_getenv", "setenv", "putenv", "unsetenv", "system", "setlocale",
         "localeconv"});
    add("the process", Use::kCall,
        {"exit", "_Exit", "quick_exit", "abort", "atexit", "at_quick_exit", "signal", "raise",
         "terminate", "fork", "popen", "execl", "execlp", "execv", "execvp", "execve", "getpid",
         "kill"});
    add("the clock", Use::kCall,
        {"time", "clock", "mktime", "localtime", "localtime_r", "gmtime", "gmtime_r", "strftime",
         "ctime", "asctime", "timespec_get", "clock_gettime", "gettimeofday", "sleep", "usleep",
         "nanosleep"});
    add("the clock", Use::kAny,
        {"system_clock", "steady_clock", "high_resolution_clock", "utc_clock", "tai_clock",
         "gps_clock", "file_clock"});
    add("randomness", Use::kCall, {"rand", "srand"});
    add("randomness", Use::kAny, {"random_device"});
    add("threads", Use::kAny,
        {"thread", "jthread", "this_thread", "async", "sleep_for", "sleep_until"});
    return d;
  }();
  return doors;
}

// A name of the code (comments, text and character literals removed), where it stands.
struct Token {
  std::string text;  // an identifier, or one character of punctuation
  size_t line;
};

bool IdentifierChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The identifiers and punctuation of a C++ source text, without its comments, its string and
// character literals (raw strings too) and its numbers (digit separators included).
std::vector<Token> Tokens(std::string_view src) {
  std::vector<Token> tokens;
  size_t i = 0, line = 1;
  auto skip_to = [&](size_t end) {
    for (; i < end && i < src.size(); ++i) line += src[i] == '\n';
  };
  while (i < src.size()) {
    const char c = src[i];
    if (c == '\n') {
      ++line, ++i;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (src.compare(i, 2, "//") == 0) {
      skip_to(src.find('\n', i));
    } else if (src.compare(i, 2, "/*") == 0) {
      const size_t end = src.find("*/", i + 2);
      skip_to(end == std::string_view::npos ? src.size() : end + 2);
    } else if (c == '"' || c == '\'') {
      size_t j = i + 1;
      while (j < src.size() && src[j] != c && src[j] != '\n') j += src[j] == '\\' ? 2 : 1;
      skip_to(j + 1);
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      while (i < src.size() && (IdentifierChar(src[i]) || src[i] == '\'' || src[i] == '.')) ++i;
    } else if (IdentifierChar(c)) {
      size_t j = i;
      while (j < src.size() && IdentifierChar(src[j])) ++j;
      const std::string_view word = src.substr(i, j - i);
      // A raw string: R (after an encoding prefix) right before the quote, then
      // "delimiter( ... )delimiter".
      if (j < src.size() && src[j] == '"' &&
          (word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR")) {
        const size_t open = src.find('(', j);
        std::string close(1, ')');
        if (open != std::string_view::npos) close.append(src.substr(j + 1, open - j - 1));
        close.push_back('"');
        const size_t end = open == std::string_view::npos ? src.npos : src.find(close, open);
        skip_to(end == std::string_view::npos ? src.size() : end + close.size());
      } else if (j < src.size() && (src[j] == '"' || src[j] == '\'') &&
                 (word == "u8" || word == "u" || word == "U" || word == "L")) {
        i = j;  // the literal's prefix; the literal follows
      } else {
        tokens.push_back({std::string(word), line});
        i = j;
      }
    } else {
      tokens.push_back({std::string(1, c), line});
      ++i;
    }
  }
  return tokens;
}

// One use of a door in a source text.
struct Finding {
  size_t line;
  std::string name;
  std::string reaches;
  bool operator==(const Finding&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Finding& f) {
  return out << "line " << f.line << ": " << f.name << " (" << f.reaches << ")";
}

// Does the call that opens at tokens[open] take one argument? (std::remove of <cstdio> takes
// one, a path; std::remove of <algorithm> takes three.)
bool OneArgument(const std::vector<Token>& tokens, size_t open) {
  int depth = 0;
  for (size_t k = open; k < tokens.size(); ++k) {
    const std::string& t = tokens[k].text;
    if (t == "(" || t == "[" || t == "{") ++depth;
    if (t == ")" || t == "]" || t == "}") {
      if (--depth == 0) return true;
    }
    if (t == "," && depth == 1) return false;
  }
  return true;
}

// Every use of a door in a C++ source text.
std::vector<Finding> PlatformUses(std::string_view src) {
  const std::vector<Token> t = Tokens(src);
  std::vector<Finding> found;
  for (size_t k = 0; k < t.size(); ++k) {
    const std::string& name = t[k].text;
    const bool member = k >= 1 && (t[k - 1].text == "." ||
                                   (k >= 2 && t[k - 1].text == ">" && t[k - 2].text == "-"));
    if (member) continue;
    const bool qualified = k >= 2 && t[k - 1].text == ":" && t[k - 2].text == ":";
    const bool called = k + 1 < t.size() && t[k + 1].text == "(";
    if (name == "remove") {
      if (called && OneArgument(t, k + 1)) found.push_back({t[k].line, name, "files"});
      continue;
    }
    const auto it = Doors().find(name);
    if (it == Doors().end()) continue;
    if (it->second.use == Use::kAny || called || qualified) {
      found.push_back({t[k].line, name, it->second.reaches});
    }
  }
  return found;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PlatformCalls, TellsACallOfTheOutsideWorldFromTheProgramsOwnCode) {
  const struct {
    const char* source;
    std::vector<Finding> found;
  } cases[] = {
      {"const char* home = std::getenv(\"HOME\");", {{1, "getenv", "the environment"}}},
      {"auto* f = &std::getenv;", {{1, "getenv", "the environment"}}},
      {"if (getenv (\"X\")) {}", {{1, "getenv", "the environment"}}},
      {"FILE* f = std::fopen(path, \"rb\");", {{1, "FILE", "files"}, {1, "fopen", "files"}}},
      {"std::remove(\"scratch\");", {{1, "remove", "files"}}},
      {"std::printf(\"%d\", n);\nstd::cout << n;",
       {{1, "printf", "the console"}, {2, "cout", "the console"}}},
      {"std::exit(1);", {{1, "exit", "the process"}}},
      {"std::abort();", {{1, "abort", "the process"}}},
      {"const auto t = std::time(nullptr);", {{1, "time", "the clock"}}},
      {"auto now = std::chrono::steady_clock::now();", {{1, "steady_clock", "the clock"}}},
      {"std::srand(7);\nint r = rand();", {{1, "srand", "randomness"}, {2, "rand", "randomness"}}},
      {"std::random_device seed;", {{1, "random_device", "randomness"}}},
      {"std::thread worker([] {});", {{1, "thread", "threads"}}},
      {"std::this_thread::sleep_for(d);",
       {{1, "this_thread", "threads"}, {1, "sleep_for", "threads"}}},
      {"/* many\n lines */ exit(0);", {{2, "exit", "the process"}}},
      // The program's own code and words.
      {"// std::getenv(\"HOME\") would read the environment", {}},
      {"/* std::exit(1); */", {}},
      {"const char* kText = \"getenv( exit( time(\";", {}},
      {"const char* kQuote = \"\\\" exit(\";", {}},
      {"char c = '\"'; int n = time_left(2);", {}},
      {"auto raw = R\"x(std::exit(1); \")x\"; int a = 1;", {}},
      {"constexpr int64_t kPeriod = 1'700'000; float x = clock_text(3);", {}},
      {"m.Terminate(); reader.time(); host->exit(); s.random_[0];", {}},
      {"std::string ClockText(); float NextRandom(); int64_t NowMicros();", {}},
      {"v.erase(std::remove(v.begin(), v.end(), 0), v.end());", {}},
      {"std::mt19937 random_; uint32_t system_time = 0;", {}},
      {"std::snprintf(buffer, sizeof buffer, \"%ld\", x); std::strtof(s, nullptr);", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(PlatformUses(c.source), c.found) << c.source;
}

// A real flow file with one getenv put in: the scan finds exactly that, and nothing else of the
// file's own code.
TEST(PlatformCalls, FindsAGetenvPutIntoAFlowFile) {
  const fs::path file = fs::path(AROMATICS_SOURCE_DIR) / "src/flow/select_problem.cpp";
  std::string src = ReadFile(file);
  const std::string anchor = "namespace aromatics {\n";
  const size_t at = src.find(anchor);
  ASSERT_NE(at, std::string::npos) << file;
  const size_t line = static_cast<size_t>(std::count(src.begin(), src.begin() + at, '\n')) + 2;
  src.insert(at + anchor.size(), "const char* Home() { return std::getenv(\"HOME\"); }\n");
  EXPECT_EQ(PlatformUses(src), (std::vector<Finding>{{line, "getenv", "the environment"}}));
}

TEST(PlatformCalls, NoCoreFileCallsTheOutsideWorld) {
  const fs::path src = fs::path(AROMATICS_SOURCE_DIR) / "src";
  for (const std::string& folder : kCoreFolders) {
    ASSERT_TRUE(fs::is_directory(src / folder)) << src / folder;
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src / folder)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      ++files;
      for (const Finding& f : PlatformUses(ReadFile(entry.path()))) {
        ADD_FAILURE() << fs::relative(entry.path(), src).string() << ":" << f.line << ": " << f.name
                      << " reaches " << f.reaches << ", which only the hosts may do";
      }
    }
    EXPECT_GT(files, 0u) << folder;  // the walk really reached the folder's files
  }
}

}  // namespace
