// aromatics-fontgen: turns the BDF fonts into the C++ glyph tables compiled into the program.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bdf.h"
#include "glyph_tables.h"
#include "program_characters.h"
#include "table_writer.h"

namespace {

// Runs the whole conversion: parses the options, reads the three fonts, builds the tables,
// optionally cuts them down to the characters of the given sources, and writes the result as C++
// source. Everything after option parsing sits in one try block, so any failure becomes a message
// and exit code 1, while wrong usage gives 2. The output path is touched only by the final rename,
// after the tables have been checked and written in full.
constexpr const char* kUsage =
    "usage: aromatics-fontgen --half FONT.bdf --kanji FONT.bdf --nec FONT.bdf --output FILE.cpp "
    "[--texts SOURCE]... [--verbose]\n"
    "  With --texts, the full-width glyphs are only those of the characters the given sources\n"
    "  use (and of the full-width forms of the half-width set); every half-width glyph stays.\n";

// An empty file gives an empty string: inserting nothing sets the fail bit of `text`, not of `in`,
// which is the stream tested.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) throw std::runtime_error("cannot read " + path);
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  std::string half_path, kanji_path, nec_path, output_path;
  std::vector<std::string> text_paths;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    std::string* target = nullptr;
    if (option == "--half") target = &half_path;
    if (option == "--kanji") target = &kanji_path;
    if (option == "--nec") target = &nec_path;
    if (option == "--output") target = &output_path;
    // Can be repeated, each time adding a source. As the last argument it has no value and falls
    // through to the usage message, because target is still null.
    if (option == "--texts" && i + 1 < argc) {
      text_paths.push_back(argv[++i]);
      continue;
    }
    if (option == "--verbose") {
      verbose = true;
      continue;
    }
    if (target == nullptr || i + 1 == argc) {
      std::cerr << kUsage;
      return 2;
    }
    *target = argv[++i];
  }
  if (half_path.empty() || kanji_path.empty() || nec_path.empty() || output_path.empty()) {
    std::cerr << kUsage;
    return 2;
  }

  try {
    fontgen::GlyphTables tables = fontgen::BuildGlyphTables(
        fontgen::ReadBdf(half_path), fontgen::ReadBdf(kanji_path), fontgen::ReadBdf(nec_path));
    if (!text_paths.empty()) {
      fontgen::ProgramCharacters wanted;
      for (const std::string& path : text_paths) {
        fontgen::AddSourceCharacters(ReadFile(path), path, wanted);
      }
      // Has to come before KeepOnly, which drops every full-width character not yet in `wanted`.
      fontgen::AddFullWidthFormsOfHalfWidth(wanted);
      tables = fontgen::KeepOnly(tables, wanted);
    }
    // Checked after the cut, so sources that leave no full-width glyph also fail here.
    if (tables.half_width.empty() || tables.full_width.empty()) {
      throw std::runtime_error("the fonts gave no glyphs");
    }

    // Written beside the target and renamed, so a failed run never leaves a half-written table.
    const std::string temporary = output_path + ".tmp";
    {
      // The enclosing block closes the stream before the rename, and the flush brings out buffered
      // write errors while they can still be tested.
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      fontgen::WriteTableSource(tables, out);
      out.flush();
      if (!out) throw std::runtime_error("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), output_path.c_str()) != 0) {
      throw std::runtime_error("cannot rename " + temporary + ": " + std::strerror(errno));
    }

    if (verbose) {
      for (const std::string& note : tables.notes) std::cout << note << "\n";
    }
    // Payload per entry: a 4-byte code point with 16 glyph bytes, a 2-byte JIS code with 32, and a
    // 4-byte code point with an index counted as 2 bytes.
    const size_t bytes = tables.half_width.size() * (4 + 16) + tables.jis.size() * (2 + 32) +
                         tables.full_width.size() * (4 + 2);
    std::cout << "font tables: " << tables.half_width.size() << " half-width, " << tables.jis.size()
              << " JIS, " << tables.full_width.size() << " full-width code points, " << bytes
              << " bytes\n";
  } catch (const std::exception& error) {
    std::cerr << "aromatics-fontgen: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
