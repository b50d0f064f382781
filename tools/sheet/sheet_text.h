// The sheets' texts: formulas with their atom counts as subscripts, and explanation lines with
// their blanks filled from the answer lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace aromatics::sheet {

// Pango markup of a text in which every atom count is set as a subscript and every run of
// full-width letters as a formula is printed, with the letters' proportional widths. The course
// writes an atom count as half-width digits right after a full-width letter or a closing bracket
// ("Ｃ6Ｈ4（ＣＨ3）2", "ＮａＮＯ2"); no other half-width digit stands there.
std::string TextMarkup(std::string_view text);

// A blank of an explanation and its answer, from an answer line: "（ア）アセチル" is the blank
// "（ア）" with the answer "アセチル"; a blank between them is not part of the answer.
struct Blank {
  std::string marker, answer;
};
// The blanks the answer lines fill; an empty answer line fills none.
std::vector<Blank> BlanksOf(const std::vector<std::string>& answer_lines);

// A line cut where its blanks are: the text between them, and each blank's answer.
struct Piece {
  std::string text;
  bool answer;
};
std::vector<Piece> FillBlanks(std::string_view line, const std::vector<Blank>& blanks);

// The line as the sheet prints it: each blank written as its answer in brackets.
std::string FilledLine(std::string_view line, const std::vector<Blank>& blanks);

// How an explanation line stands: an empty row, the start of a statement (after its circled
// digit), or the rest of a statement, set under its text after two half-width blanks.
enum class LineKind { kEmpty, kStatement, kContinuation };
LineKind KindOf(std::string_view line);
// The line without the blanks that place it.
std::string Unindented(std::string_view line);

}  // namespace aromatics::sheet
