// The house rules of the source tree, checked on every file: the core includes nothing but the
// C++ library and the folders at or below its own; a folder's internal header stays inside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The core folders from the bottom up: a file may include headers of its own folder and of the
// folders before it, never of one after it.
const std::vector<std::string> kLayers = {"display",  "state",   "content", "flow",
                                          "exercise", "opening", "shell"};

// The C++ library headers the core may use: the standard ones that libc++ 13 also has, less
// those that reach files, threads or the console. Anything else (SDL, X11, emscripten, POSIX,
// Windows, libpng ...) is a door to the platform, which only the hosts may open.
// clang-format off
const std::set<std::string> kLibraryHeaders = {
    "algorithm", "array", "bit", "bitset", "cassert", "cctype", "cerrno", "cfloat", "charconv",
    "chrono", "cinttypes", "climits", "clocale", "cmath", "compare", "complex", "concepts",
    "cstdarg", "cstddef", "cstdint", "cstdio", "cstdlib", "cstring", "ctime", "cuchar", "cwchar",
    "cwctype", "deque", "exception", "functional", "initializer_list", "iterator", "limits",
    "list", "map", "memory", "new", "numeric", "optional", "queue", "random", "ratio", "set",
    "span", "sstream", "stack", "stdexcept", "string", "string_view", "system_error", "tuple",
    "type_traits", "typeinfo", "unordered_map", "unordered_set", "utility", "variant", "vector"};
// clang-format on

struct Include {
  bool angled;       // <...> rather than "..."
  std::string path;  // what stands between the brackets or quotes
};

std::optional<Include> ParseInclude(const std::string& line) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return std::nullopt;
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return std::nullopt;
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || (line[i] != '<' && line[i] != '"')) return std::nullopt;
  const char close = line[i] == '<' ? '>' : '"';
  const size_t end = line.find(close, i + 1);
  if (end == std::string::npos) return std::nullopt;
  return Include{line[i] == '<', line.substr(i + 1, end - i - 1)};
}

int LayerOf(const std::string& folder) {
  const auto it = std::find(kLayers.begin(), kLayers.end(), folder);
  return it == kLayers.end() ? -1 : static_cast<int>(it - kLayers.begin());
}

bool IsInternalHeader(const std::string& path) {
  const std::string suffix = "_internal.h";
  return path.size() > suffix.size() &&
         path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Why a core file of `folder` may not include this, or "" when it may.
std::string Violation(const std::string& folder, const Include& inc) {
  if (inc.angled) {
    return kLibraryHeaders.count(inc.path) ? "" : "a header from outside the C++ library";
  }
  const std::string target = inc.path.substr(0, inc.path.find('/'));
  const int from = LayerOf(folder), to = LayerOf(target);
  if (to < 0) return "a file outside the core";
  if (to > from) return "a folder above its own";
  if (to != from && IsInternalHeader(inc.path)) return "another folder's internal header";
  return "";
}

// One include line of a C++ file.
struct IncludeSite {
  fs::path file;
  size_t line_number;
  std::string line;
  Include include;
  std::string Where(const fs::path& base) const {
    return fs::relative(file, base).string() + ":" + std::to_string(line_number) + ": " + line;
  }
};

// Every include of every .h and .cpp file below `dir`.
std::vector<IncludeSite> IncludesBelow(const fs::path& dir) {
  std::vector<IncludeSite> sites;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path());
    size_t n = 0;
    for (std::string line; std::getline(in, line);) {
      ++n;
      if (std::optional<Include> inc = ParseInclude(line)) {
        sites.push_back({entry.path(), n, line, *inc});
      }
    }
  }
  return sites;
}

TEST(IncludeRule, TellsWhatACoreFileMayInclude) {
  const struct {
    const char* folder;
    const char* line;
    bool allowed;
  } cases[] = {
      {"display", "#include <vector>", true},
      {"display", "#include <SDL2/SDL.h>", false},
      {"display", "#include <SDL.h>", false},
      {"state", "#include <X11/Xlib.h>", false},
      {"opening", "#include <emscripten.h>", false},
      {"flow", "#include <emscripten/emscripten.h>", false},
      {"content", "#include <unistd.h>", false},
      {"content", "#include <sys/time.h>", false},
      {"shell", "#include <windows.h>", false},
      {"display", "#include <filesystem>", false},
      {"display", "#include <iostream>", false},
      {"display", "#include <format>", false},
      {"display", "  #  include <png.h>", false},
      {"exercise", "#include \"flow/flow.h\"", true},
      {"flow", "#include \"exercise/exercise.h\"", false},
      {"display", "#include \"state/state.h\"", false},
      {"state", "#include \"host/headless/headless_host.h\"", false},
      {"shell", "#include \"exercise/exercise_internal.h\"", false},
      {"exercise", "#include \"exercise/exercise_internal.h\"", true},
      {"shell", "#include \"display/machine.h\"", true},
  };
  for (const auto& c : cases) {
    const std::optional<Include> inc = ParseInclude(c.line);
    ASSERT_TRUE(inc) << c.line;
    EXPECT_EQ(Violation(c.folder, *inc).empty(), c.allowed) << c.folder << ": " << c.line;
  }
  EXPECT_FALSE(ParseInclude("// #include <SDL2/SDL.h> is not for the core"));
  EXPECT_FALSE(ParseInclude("const char* kText = \"#include <x>\";"));
}

TEST(IncludeRule, EveryCoreFileKeepsIt) {
  const fs::path src = fs::path(AROMATICS_SOURCE_DIR) / "src";
  for (const std::string& folder : kLayers) {
    ASSERT_TRUE(fs::is_directory(src / folder)) << src / folder;
    const std::vector<IncludeSite> sites = IncludesBelow(src / folder);
    EXPECT_FALSE(sites.empty()) << folder;  // the walk really reached the folder's files
    for (const IncludeSite& site : sites) {
      EXPECT_EQ(Violation(folder, site.include), "") << site.Where(src);
    }
  }
}

// The host folders that no platform does differently see the C++ library, the machine, the
// folders named for each and themselves, never SDL, emscripten, a picture format or another host:
// what the desktop and the browser share about input; what every host links (and getopt for the
// command line); the frame's scaling into pixels.
TEST(IncludeRule, TheSharedHostFoldersSeeNoPlatform) {
  struct Shared {
    std::string folder;
    std::vector<std::string> may_include;  // folders, beside display/ and the folder itself
    std::set<std::string> system_headers;  // beside the C++ library
  };
  const Shared kShared[] = {
      {"host/input", {}, {}},
      {"host/common", {"host/quoting/"}, {"getopt.h"}},
      {"host/scaling", {}, {}},
  };
  const fs::path src = fs::path(AROMATICS_SOURCE_DIR) / "src";
  for (const Shared& shared : kShared) {
    ASSERT_TRUE(fs::is_directory(src / shared.folder)) << shared.folder;
    for (const IncludeSite& site : IncludesBelow(src / shared.folder)) {
      const Include& inc = site.include;
      bool allowed;
      if (inc.angled) {
        allowed = kLibraryHeaders.count(inc.path) > 0 || shared.system_headers.count(inc.path) > 0;
      } else {
        allowed = inc.path.rfind("display/", 0) == 0 || inc.path.rfind(shared.folder + "/", 0) == 0;
        for (const std::string& folder : shared.may_include) {
          allowed = allowed || inc.path.rfind(folder, 0) == 0;
        }
      }
      EXPECT_TRUE(allowed) << site.Where(src);
    }
  }
}

// Outside the core too, a folder's internal header is for that folder (and its tests) only.
TEST(IncludeRule, HostsAndToolsUseOnlyTheFoldersPublicHeaders) {
  const fs::path root = fs::path(AROMATICS_SOURCE_DIR);
  for (const fs::path& dir : {root / "src/host", root / "tools"}) {
    for (const IncludeSite& site : IncludesBelow(dir)) {
      const Include& inc = site.include;
      if (inc.angled || !IsInternalHeader(inc.path)) continue;
      const std::string target = inc.path.substr(0, inc.path.rfind('/'));
      EXPECT_EQ(target, fs::relative(site.file.parent_path(), root / "src").string())
          << site.Where(root);
    }
  }
}

}  // namespace
