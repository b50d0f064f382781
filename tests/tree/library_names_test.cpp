// Every folder's library is named for its folder, so that a link line says which folder it
// reaches: src/host/common builds aromatics_host_common, tools/sheet aromatics_sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace aromatics {
namespace {

namespace fs = std::filesystem;

TEST(LibraryNames, EachFoldersLibraryIsNamedForTheFolder) {
  const fs::path root = fs::path(AROMATICS_SOURCE_DIR);
  const std::regex add_library(R"(add_library\(\s*([A-Za-z0-9_]+))");
  int libraries = 0;
  for (const char* top : {"src", "tools"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      if (entry.path().filename() != "CMakeLists.txt") continue;
      const fs::path folder = fs::relative(entry.path().parent_path(), root / top);
      if (folder == ".") continue;  // src/: the core as one interface of the folders below
      std::string expected = "aromatics_" + folder.generic_string();
      for (char& c : expected) c = c == '/' ? '_' : c;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string cmake = text.str();
      for (std::sregex_iterator it(cmake.begin(), cmake.end(), add_library), end; it != end; ++it) {
        EXPECT_EQ((*it)[1].str(), expected) << entry.path();
        ++libraries;
      }
    }
  }
  EXPECT_GT(libraries, 0);
}

}  // namespace
}  // namespace aromatics
