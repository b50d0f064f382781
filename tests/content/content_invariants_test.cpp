// Properties over all of the built-in content that the screens rely on: widths, counts, glyphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "content/content.h"
#include "content/content_internal.h"
#include "display/font.h"
#include "display/text.h"
#include "support/course_fixture.h"
#include "support/text_columns.h"

namespace aromatics {
namespace {

// Checks properties that hold across the whole built-in content, at three stages: the raw stored
// lines, the items CourseReader splits from them, and the tables and records loaded into a State.
// AllItems reads numbers as text too, so one loop to the end of the items covers the lot. Tests of
// single records go through ReadRecord, which starts from a fresh State each time, so lines left
// by an earlier record cannot slip into a check.
std::vector<std::string> AllItems() {
  size_t position = 0;
  CourseReader reader(position);
  std::vector<std::string> items;
  while (reader.Position() < Course::BuiltIn().Items().size()) items.push_back(reader.ReadText());
  return items;
}

struct Record {
  std::vector<std::string> lines, answers;
};

// The state keeps lines and answers from index 1, and entries past BLEN and KAZ do not belong to
// the record. The copy stops at those counts and shifts to index 0, so BUN[1] becomes lines[0].
Record ReadRecord(int n) {
  State s;
  ReadExplanationRecord(s, n);
  Record r;
  for (int k = 1; k <= s.content.BLEN; ++k) r.lines.push_back(s.content.BUN[k]);
  for (int k = 1; k <= s.content.KAZ; ++k) r.answers.push_back(s.content.KOTOBA[k]);
  return r;
}

const std::string kEmptyRow = "    ";
const char* const kCircled[] = {"①", "②", "③", "④", "⑤"};
const char* const kMarkers[] = {"（ア）", "（イ）", "（ウ）", "（エ）", "（オ）"};

// substr clamps to the text's length, so a text shorter than the prefix compares unequal instead
// of throwing.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

TEST(ContentInvariants, EveryStoredLineBeginsWithOneBlank) {
  for (std::string_view line : CourseLines()) {
    ASSERT_GE(line.size(), 2u);
    EXPECT_EQ(line[0], ' ') << line;
    EXPECT_NE(line[1], ' ') << line;
  }
}

// Behind the compound table each record is a count line, that many quoted lines, a count
// line and that many quoted lines, and the last record's last line is the last stored line.
TEST(ContentInvariants, EveryRecordCountMatchesTheLinesBehindIt) {
  const auto lines = CourseLines();
  // Index of the first count line: one line of title codes, six of introduction, ten substituent
  // rows, then compounds 0 to kCourseCompounds, hence the extra 1.
  size_t at = 1 + 6 + 10 + kCourseCompounds + 1;
  // Takes `at` by reference, so the second call for a record resumes where the first stopped. A
  // failed ASSERT leaves just this lambda, and the loop over the records goes on.
  auto block = [&](int record) {
    ASSERT_LT(at, lines.size()) << "record " << record;
    const std::string_view count_line = lines[at++];
    // A quote here means the walk has landed on a text line; stopping now keeps std::stoi from
    // throwing on it.
    ASSERT_EQ(count_line.find('"'), std::string_view::npos) << count_line;
    const int count = std::stoi(std::string(count_line));
    for (int k = 0; k < count; ++k, ++at) {
      ASSERT_LT(at, lines.size()) << "record " << record;
      EXPECT_TRUE(StartsWith(lines[at], " \"") && lines[at].back() == '"')
          << "record " << record << ": " << lines[at];
    }
  };
  for (int n = 1; n <= kExplanationRecords; ++n) {
    block(n);
    block(n);
  }
  EXPECT_EQ(at, lines.size());
}

TEST(ContentInvariants, NoLongVowelMarkAndEveryCharacterHasAGlyph) {
  for (const std::string& item : AllItems()) {
    for (char32_t cp : DecodeUtf8(item)) {
      SCOPED_TRACE(item);
      EXPECT_NE(cp, U'\u30FC') << "the dash is the full-width minus U+FF0D";
      EXPECT_NE(cp, U'\uFFFD');
      const uint8_t* glyph = IsHalfWidth(cp) ? HalfWidthGlyph(cp) : FullWidthGlyph(cp);
      EXPECT_NE(glyph, nullptr) << "U+" << std::hex << static_cast<uint32_t>(cp);
    }
  }
}

TEST(ContentInvariants, TheTitleCodesHaveGlyphs) {
  size_t position = 0;
  CourseReader reader(position);
  for (int i = 1; i <= 6; ++i) {
    // The codes are stored in decimal: 19239 is 0x4B27, the JIS code of 芳.
    const int code = RoundToInt(reader.ReadNumber());
    EXPECT_NE(JisGlyph(static_cast<uint16_t>(code)), nullptr) << std::hex << code;
  }
}

class LoadedContentInvariants : public ::testing::Test, protected testing::CourseFixture {};

TEST_F(LoadedContentInvariants, FormulaWidthMatchesBothVariants) {
  float widest = 0;
  for (int i = 0; i <= 9; ++i) {
    SCOPED_TRACE(i);
    // Full-width characters count two columns and half-width ones one, so ＣＨ3 is 2 + 2 + 1 = 5.
    // The mirrored variant must be as wide, because LLEN holds one width for both.
    EXPECT_EQ(TextColumns(s.content.KI[i][1]), s.content.LLEN[i]);
    EXPECT_EQ(TextColumns(s.content.KI[i][2]), s.content.LLEN[i]);
    widest = std::max(widest, s.content.LLEN[i]);
  }
  EXPECT_EQ(widest, 11) << "a position's text is cleared 11 columns wide";
}

TEST_F(LoadedContentInvariants, WidestNameAndFormula) {
  std::vector<int> widest_names;
  int name_width = 0, formula_width = 0, widest_formula = -1;
  for (int i = 0; i <= kCourseCompounds; ++i) {
    const int w = TextColumns(s.content.NAM[i]);
    // A wider name discards the ties collected so far; the equality test below then adds it, as
    // name_width has just become w. Compounds 12 and 16 have nine full-width characters each,
    // which gives 18.
    if (w > name_width) {
      widest_names.clear();
      name_width = w;
    }
    if (w == name_width) widest_names.push_back(i);
    const int f = TextColumns(s.content.SIKI[i]);
    if (f > formula_width) {
      formula_width = f;
      widest_formula = i;
    }
  }
  EXPECT_EQ(name_width, 18);
  EXPECT_EQ(widest_names, (std::vector<int>{12, 14, 16}));
  EXPECT_EQ(formula_width, 29);
  EXPECT_EQ(widest_formula, 12);
}

TEST(ContentInvariants, RecordSizesAndLineWidths) {
  for (int n = 1; n <= kExplanationRecords; ++n) {
    SCOPED_TRACE(n);
    const Record r = ReadRecord(n);
    EXPECT_GE(r.lines.size(), 6u);
    EXPECT_LE(r.lines.size(), 11u);
    EXPECT_GE(r.answers.size(), 3u);
    EXPECT_LE(r.answers.size(), 5u);
    for (const auto* list : {&r.lines, &r.answers}) {
      for (const std::string& line : *list) EXPECT_LE(TextColumns(line), 30) << line;
    }
  }
}

// Statements are numbered ① upwards, each after an empty row; a statement's second line is
// indented by two blanks.
TEST(ContentInvariants, TextLinesAreNumberedStatementsAfterEmptyRows) {
  for (int n = 1; n <= kExplanationRecords; ++n) {
    SCOPED_TRACE(n);
    const Record r = ReadRecord(n);
    ASSERT_EQ(r.lines.front(), kEmptyRow);
    int statement = 0;
    for (size_t k = 1; k < r.lines.size(); ++k) {
      const std::string& line = r.lines[k];
      // The row after an empty one must open the next statement, so two empty rows in succession
      // fail. A record ending in an empty row makes at() throw.
      if (line == kEmptyRow) {
        EXPECT_TRUE(StartsWith(r.lines.at(k + 1), kCircled[statement])) << "after row " << k;
      } else if (r.lines[k - 1] == kEmptyRow) {
        // The count goes up only after this check, so the empty row and the line behind it are
        // held to the same number.
        EXPECT_TRUE(StartsWith(line, kCircled[statement])) << line;
        ++statement;
      } else {
        EXPECT_TRUE(StartsWith(line, "  ") && line[2] != ' ') << line;
      }
    }
  }
}

// Answers give the blanks （ア）, （イ） ... in order, one for each blank the text uses; six
// records open their answer list with an empty row.
TEST(ContentInvariants, AnswersListEveryBlankOfTheTextInOrder) {
  const std::vector<int> with_empty_first = {1, 10, 13, 14, 16, 17};
  for (int n = 1; n <= kExplanationRecords; ++n) {
    SCOPED_TRACE(n);
    const Record r = ReadRecord(n);
    const bool empty_first = r.answers.front() == kEmptyRow;
    EXPECT_EQ(empty_first, std::count(with_empty_first.begin(), with_empty_first.end(), n) == 1);
    const size_t first = empty_first ? 1 : 0;
    size_t blanks_in_text = 0;
    // Keeps the highest marker found, not a tally: a text with just （ア） and （ウ） would give 3 and
    // so still need three answers.
    for (size_t b = 0; b < 5; ++b) {
      for (const std::string& line : r.lines) {
        if (line.find(kMarkers[b]) != std::string::npos) blanks_in_text = b + 1;
      }
    }
    ASSERT_EQ(r.answers.size() - first, blanks_in_text);
    for (size_t b = 0; b < blanks_in_text; ++b) {
      const std::string& answer = r.answers[first + b];
      EXPECT_TRUE(StartsWith(answer, kMarkers[b])) << answer;
      EXPECT_GT(answer.size(), std::string(kMarkers[b]).size()) << answer;
    }
  }
}

}  // namespace
}  // namespace aromatics
