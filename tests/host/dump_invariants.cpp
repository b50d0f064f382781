// Checking a text dump line by line: layout, glyphs, problem number and score.
#include "dump_invariants.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "content/course_reader.h"
#include "display/font.h"
#include "display/machine.h"
#include "display/text.h"

namespace aromatics {
namespace {

// The characters of a text row, one entry per character with its first column.
struct Cell {
  char32_t ch;
  int column;
};

std::string RowFault(const std::string& line, std::vector<Cell>& cells) {
  int column = 0;
  for (char32_t ch : DecodeUtf8(line)) {
    if (ch == 0xFFFD) return "malformed UTF-8";
    const bool half = IsHalfWidth(ch);
    const bool drawable = half ? HalfWidthGlyph(ch) != nullptr : FullWidthGlyph(ch) != nullptr;
    if (!drawable) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(ch));
      return std::string("character ") + hex + " at column " + std::to_string(column) +
             " has no glyph";
    }
    cells.push_back({ch, column});
    column += half ? 1 : 2;
  }
  if (column != 80) return std::to_string(column) + " columns wide";
  return "";
}

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// The value of full-width digits among blanks in columns [first, last]; -1 when there is no
// digit or anything else stands there.
int FullWidthNumber(const std::vector<Cell>& row, int first, int last) {
  int value = -1;
  for (const Cell& c : row) {
    if (c.column < first || c.column > last) continue;
    if (c.ch >= U'０' && c.ch <= U'９') {
      value = (value < 0 ? 0 : value) * 10 + static_cast<int>(c.ch - U'０');
      if (value > 100000) return -1;
    } else if (c.ch != U' ' && c.ch != U'　') {
      return -1;
    }
  }
  return value;
}

// The number between 【第 and 問】 of the question header, -1 when it is not one.
int ProblemNumber(const std::vector<Cell>& row) {
  size_t i = 0;
  while (i < row.size() && row[i].ch != U'第') ++i;
  int value = -1;
  for (++i; i < row.size() && row[i].ch != U'問'; ++i) {
    if (row[i].ch < U'０' || row[i].ch > U'９') return -1;
    value = (value < 0 ? 0 : value) * 10 + static_cast<int>(row[i].ch - U'０');
  }
  return i < row.size() ? value : -1;
}

}  // namespace

std::string DumpFault(const std::string& dump) {
  if (dump.empty() || dump.back() != '\n') return "does not end in a line feed";
  std::vector<std::string> lines;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (lines.size() != 52) return std::to_string(lines.size()) + " lines, not 52";

  std::vector<std::vector<Cell>> rows(25);
  for (int r = 0; r < 25; ++r) {
    const std::string fault = RowFault(lines[r], rows[r]);
    if (!fault.empty()) return "row " + std::to_string(r) + ": " + fault;
  }
  if (lines[25] != "attributes") return "line 26 is not \"attributes\"";
  for (int r = 0; r < 25; ++r) {
    const std::string& l = lines[26 + r];
    bool ok = l.size() == 80 * 3 - 1;
    for (size_t i = 0; ok && i < l.size(); ++i) ok = i % 3 == 2 ? l[i] == ' ' : IsHex(l[i]);
    if (!ok) return "attribute row " + std::to_string(r) + " is malformed";
  }
  int column, row, colour, active, display;
  char end;
  if (std::sscanf(lines[51].c_str(), "cursor %d %d colour %d active %d display %d%c", &column, &row,
                  &colour, &active, &display, &end) != 5 ||
      lines[51] != "cursor " + std::to_string(column) + " " + std::to_string(row) + " colour " +
                       std::to_string(colour) + " active " + std::to_string(active) + " display " +
                       std::to_string(display)) {
    return "malformed last line: " + lines[51];
  }
  // The display values the program sets: nothing, page 0, or page 1 (the opening's green ring).
  const bool display_known = display == screen::kShowNothing || display == screen::kShowPage0 ||
                             display == screen::kShowPage1;
  if (column < 0 || column > 79 || row < 0 || row > 24 || colour < 0 || colour > 7 || active < 0 ||
      active > 1 || !display_known) {
    return "state out of range: " + lines[51];
  }

  // The exercise screen, wherever it shows: its header on row 4, its score field on row 2.
  if (lines[4].rfind(" 【第", 0) == 0) {
    const int problem = ProblemNumber(rows[4]);
    if (problem < 1 || problem > kCourseCompounds) {
      return "problem number out of 1.." + std::to_string(kCourseCompounds) + ": " + lines[4];
    }
    // Five points a problem at the most.
    const int score = FullWidthNumber(rows[2], 70, 75);
    if (score < 0 || score > 5 * kCourseCompounds) {
      return "score out of 0.." + std::to_string(5 * kCourseCompounds) + ": " + lines[2];
    }
  }
  return "";
}

}  // namespace aromatics
