// docs/ARCHITECTURE.md says what the tree is: its Host calls are those of display/host.h, its
// layers' libraries are those the folders build and link, and every file it names exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace aromatics {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = AROMATICS_SOURCE_DIR;

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << "cannot read " << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The rows of the first table after the line that contains `mark`, as cells without their
// padding; the header row and the rule under it left out.
std::vector<std::vector<std::string>> TableAfter(const std::string& doc, const std::string& mark) {
  std::vector<std::vector<std::string>> rows;
  const std::vector<std::string> lines = Lines(doc);
  size_t i = 0;
  while (i < lines.size() && lines[i].find(mark) == std::string::npos) ++i;
  while (i < lines.size() && lines[i].rfind("|", 0) != 0) ++i;
  for (i += 2; i < lines.size() && lines[i].rfind("|", 0) == 0; ++i) {
    std::vector<std::string> cells;
    std::istringstream row(lines[i].substr(1));
    for (std::string cell; std::getline(row, cell, '|');) {
      const size_t first = cell.find_first_not_of(' ');
      const size_t last = cell.find_last_not_of(' ');
      cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    }
    rows.push_back(cells);
  }
  return rows;
}

std::string Unquoted(const std::string& cell) {
  return cell.size() >= 2 && cell.front() == '`' && cell.back() == '`'
             ? cell.substr(1, cell.size() - 2)
             : cell;
}

const std::string& Doc() {
  static const std::string doc = Read(kRoot / "docs/ARCHITECTURE.md");
  return doc;
}

struct HostCall {
  std::string name;
  bool required;
  bool operator==(const HostCall&) const = default;
};
std::ostream& operator<<(std::ostream& out, const HostCall& c) {
  return out << c.name << (c.required ? " (every host)" : " (optional)");
}

TEST(ArchitectureDoc, ListsTheHostCallsOfHostH) {
  // Each virtual function of the interface, in order, and whether it is pure.
  std::vector<HostCall> declared;
  const std::string header = Read(kRoot / "src/display/host.h");
  const std::regex virtual_fn(R"(virtual\s+[^;{(]*?\b(\w+)\s*\(([^;{]*)([;{]))");
  for (auto it = std::sregex_iterator(header.begin(), header.end(), virtual_fn);
       it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1];
    if (name == "Host") continue;  // the destructor
    declared.push_back({name, std::regex_search((*it)[2].str(), std::regex(R"(=\s*0\s*$)"))});
  }
  std::vector<HostCall> documented;
  for (const auto& row : TableAfter(Doc(), "virtual functions of src/display/host.h")) {
    ASSERT_GE(row.size(), 2u);
    documented.push_back({Unquoted(row[0]), row[1] == "yes"});
  }
  EXPECT_GE(declared.size(), 6u);
  EXPECT_EQ(documented, declared);
}

// The layers' folders build the libraries the tables name, and a core folder links only the
// layers below its own.
TEST(ArchitectureDoc, LayersAreTheFoldersLibrariesAndLinks) {
  std::map<std::string, int> layer_of;                       // core library → layer
  std::vector<std::pair<std::string, std::string>> folders;  // folder, library
  for (const auto& row : TableAfter(Doc(), "checked against each folder's CMakeLists.txt")) {
    ASSERT_GE(row.size(), 3u);
    layer_of[Unquoted(row[2])] = std::stoi(row[0]);
    folders.emplace_back(Unquoted(row[1]), Unquoted(row[2]));
  }
  EXPECT_EQ(layer_of.size(), 7u);
  for (const auto& row : TableAfter(Doc(), "Above the core stand the hosts")) {
    ASSERT_GE(row.size(), 2u);
    const std::string library = Unquoted(row[1]);
    if (library.rfind("aromatics_", 0) == 0) folders.emplace_back(Unquoted(row[0]), library);
  }
  EXPECT_GE(folders.size(), 12u);
  const std::regex library_name(R"(\baromatics_\w+)");
  for (const auto& [folder, library] : folders) {
    SCOPED_TRACE(folder);
    const std::string cmake = Read(kRoot / folder / "CMakeLists.txt");
    EXPECT_NE(cmake.find("add_library(" + library + " "), std::string::npos) << library;
    const auto layer = layer_of.find(library);
    if (layer == layer_of.end()) continue;
    const size_t links = cmake.find("target_link_libraries(" + library);
    if (links == std::string::npos) continue;
    const std::string linked = cmake.substr(links, cmake.find(')', links) - links);
    for (auto it = std::sregex_iterator(linked.begin(), linked.end(), library_name);
         it != std::sregex_iterator(); ++it) {
      const std::string other = it->str();
      if (other == library) continue;
      ASSERT_TRUE(layer_of.count(other)) << library << " links " << other << ", not a core layer";
      EXPECT_LT(layer_of[other], layer->second) << library << " links " << other;
    }
  }
}

// Every path the document names (a word in backquotes with a slash) is a file or folder of the
// tree; words standing for a name of one's own (NAME) and the build's own folder are not paths.
TEST(ArchitectureDoc, EveryFileItNamesExists) {
  const std::regex quoted("`([^` ]+/[^` ]*)`");
  int paths = 0;
  for (auto it = std::sregex_iterator(Doc().begin(), Doc().end(), quoted);
       it != std::sregex_iterator(); ++it) {
    const std::string path = (*it)[1];
    if (path.find("NAME") != std::string::npos || path.rfind("build/", 0) == 0) continue;
    ++paths;
    EXPECT_TRUE(fs::exists(kRoot / path)) << path;
  }
  EXPECT_GT(paths, 30);
}

TEST(ArchitectureDoc, TheReadmePointsToIt) {
  EXPECT_NE(Read(kRoot / "README.md").find("docs/ARCHITECTURE.md"), std::string::npos);
}

}  // namespace
}  // namespace aromatics
