// Formula markup with subscript atom counts, and the explanation's blanks filled.
#include "tools/sheet/sheet_text.h"

#include "display/text.h"

namespace aromatics::sheet {
namespace {

// The brackets that open and close a blank, and the ideographic space some answer lines put
// after the blank.
const std::string kOpen = "（";
const std::string kClose = "）";
const std::string kIdeographicSpace = "\u3000";

bool IsFullWidthLetter(char32_t cp) {
  return (cp >= U'Ａ' && cp <= U'Ｚ') || (cp >= U'ａ' && cp <= U'ｚ');
}

std::string Escaped(char32_t cp) {
  switch (cp) {
    case U'&':
      return "&amp;";
    case U'<':
      return "&lt;";
    case U'>':
      return "&gt;";
    case U'\'':
      return "&apos;";
    case U'"':
      return "&quot;";
    default:
      return EncodeUtf8(cp);
  }
}

}  // namespace

namespace {

// Runs of full-width letters are set with their proportional widths (the fonts' "palt"
// feature), as formulas are printed, instead of a full em each; the text stays the same
// characters. Brackets keep their full width: narrowed, their boxes would overlap the next
// character's, and a PDF reader would take the characters out of order.
const std::string kLettersOpen = "<span font_features=\"palt\">";
const std::string kLettersClose = "</span>";

bool IsDigit(char32_t cp) {
  return cp >= U'0' && cp <= U'9';
}

}  // namespace

std::string TextMarkup(std::string_view text) {
  const std::vector<char32_t> cps = DecodeUtf8(text);
  std::string out;
  bool in_letters = false;
  for (size_t i = 0; i < cps.size();) {
    const bool count_follows =
        i > 0 && (IsFullWidthLetter(cps[i - 1]) || cps[i - 1] == U'）' || cps[i - 1] == U')');
    if (count_follows && IsDigit(cps[i])) {
      if (in_letters) out += kLettersClose, in_letters = false;
      out += "<sub>";
      while (i < cps.size() && IsDigit(cps[i])) out += EncodeUtf8(cps[i++]);
      out += "</sub>";
      continue;
    }
    if (IsFullWidthLetter(cps[i]) != in_letters) {
      out += in_letters ? kLettersClose : kLettersOpen;
      in_letters = !in_letters;
    }
    out += Escaped(cps[i++]);
  }
  if (in_letters) out += kLettersClose;
  return out;
}

std::vector<Blank> BlanksOf(const std::vector<std::string>& answer_lines) {
  std::vector<Blank> blanks;
  for (const std::string& line : answer_lines) {
    if (line.rfind(kOpen, 0) != 0) continue;
    const size_t close = line.find(kClose);
    if (close == std::string::npos) continue;
    Blank b{line.substr(0, close + kClose.size()), line.substr(close + kClose.size())};
    while (b.answer.rfind(kIdeographicSpace, 0) == 0) b.answer.erase(0, kIdeographicSpace.size());
    blanks.push_back(std::move(b));
  }
  return blanks;
}

std::vector<Piece> FillBlanks(std::string_view line, const std::vector<Blank>& blanks) {
  std::vector<Piece> pieces;
  std::string text;
  size_t i = 0;
  while (i < line.size()) {
    const Blank* found = nullptr;
    for (const Blank& b : blanks) {
      if (line.substr(i, b.marker.size()) == b.marker) found = &b;
    }
    if (!found) {
      text += line[i++];
      continue;
    }
    if (!text.empty()) pieces.push_back({std::move(text), false}), text.clear();
    pieces.push_back({found->answer, true});
    i += found->marker.size();
  }
  if (!text.empty()) pieces.push_back({std::move(text), false});
  return pieces;
}

std::string FilledLine(std::string_view line, const std::vector<Blank>& blanks) {
  std::string out;
  for (const Piece& p : FillBlanks(line, blanks))
    out += p.answer ? kOpen + p.text + kClose : p.text;
  return out;
}

LineKind KindOf(std::string_view line) {
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return LineKind::kEmpty;
  return first > 0 ? LineKind::kContinuation : LineKind::kStatement;
}

std::string Unindented(std::string_view line) {
  const size_t first = line.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(line.substr(first));
}

}  // namespace aromatics::sheet
