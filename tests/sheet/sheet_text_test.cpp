// The sheets' texts: atom counts as subscripts, letters set as formulas, blanks filled.
#include "tools/sheet/sheet_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/text.h"
#include "support/course_fixture.h"

namespace aromatics::sheet {
namespace {

const std::string kOpen = "<span font_features=\"palt\">";
const std::string kClose = "</span>";

TEST(SheetText, AtomCountsAreSubscriptsAndLettersSetAsFormulas) {
  auto letters = [](const std::string& run) { return kOpen + run + kClose; };
  struct Case {
    const char* text;
    std::string markup;
  };
  const Case cases[] = {
      {"Ｃ6Ｈ4（ＣＨ3）2", letters("Ｃ") + "<sub>6</sub>" + letters("Ｈ") + "<sub>4</sub>（" +
                               letters("ＣＨ") + "<sub>3</sub>）<sub>2</sub>"},
      {"Ｈ3ＣＣＯＯ", letters("Ｈ") + "<sub>3</sub>" + letters("ＣＣＯＯ")},
      {"④ＮａＮＯ2とＨＣｌで（エ）化",
       "④" + letters("ＮａＮＯ") + "<sub>2</sub>と" + letters("ＨＣｌ") + "で（エ）化"},
      {"①２価の（ア）", "①２価の（ア）"},
      // Half-width text is escaped, and a digit after anything but a letter or bracket stays.
      {"消炎(ｻﾉﾒﾁ-ﾙ) 1<2 & 3", "消炎(ｻﾉﾒﾁ-ﾙ) 1&lt;2 &amp; 3"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextMarkup(c.text), c.markup) << c.text;
}

// Every half-width digit of the course's formulas and explanations is an atom count as the
// subscript rule knows one, so the sheets set every one of them as a subscript.
TEST(SheetText, EveryDigitOfTheCourseIsAnAtomCount) {
  testing::CourseFixture f;
  std::vector<std::string> texts;
  for (int i = 0; i <= 9; ++i)
    texts.push_back(f.s.content.KI[i][1]), texts.push_back(f.s.content.KI[i][2]);
  for (int n = 0; n <= RoundToInt(f.s.content.MMAX); ++n) texts.push_back(f.s.content.SIKI[n]);
  for (int n = 1; n <= RoundToInt(f.s.content.MMAX); ++n) {
    ReadExplanationRecord(f.s, n);
    for (int k = 1; k <= RoundToInt(f.s.content.BLEN); ++k) texts.push_back(f.s.content.BUN[k]);
    for (int k = 1; k <= RoundToInt(f.s.content.KAZ); ++k) texts.push_back(f.s.content.KOTOBA[k]);
  }
  int digits = 0;
  for (const std::string& text : texts) {
    int in_text = 0;
    for (char ch : text) in_text += ch >= '0' && ch <= '9';
    std::string markup = TextMarkup(text);
    int subscripted = 0;
    for (size_t at = markup.find("<sub>"); at != std::string::npos;
         at = markup.find("<sub>", at + 1)) {
      for (size_t i = at + 5; markup[i] >= '0' && markup[i] <= '9'; ++i) ++subscripted;
    }
    EXPECT_EQ(subscripted, in_text) << text;
    digits += in_text;
  }
  EXPECT_GT(digits, 40);
}

TEST(SheetText, BlanksFilledFromTheAnswerLines) {
  const std::vector<std::string> answers = {"    ", "（ア）\u3000メタノ－ル",
                                            "（イ）ｍ－クレゾ－ル", "（ウ）消炎(ｻﾉﾒﾁ-ﾙ)"};
  const std::vector<Blank> blanks = BlanksOf(answers);
  ASSERT_EQ(blanks.size(), 3u);
  EXPECT_EQ(blanks[0].marker, "（ア）");
  EXPECT_EQ(blanks[0].answer, "メタノ－ル");
  struct Case {
    const char* line;
    const char* filled;
  };
  const Case cases[] = {
      {"①サリチル酸に（ア）を反応", "①サリチル酸に（メタノ－ル）を反応"},
      {"①この他に（ア）（イ）の異性体", "①この他に（メタノ－ル）（ｍ－クレゾ－ル）の異性体"},
      {"③働きは（ウ）作用", "③働きは（消炎(ｻﾉﾒﾁ-ﾙ)）作用"},
      {"②塩化鉄（Ⅲ）溶液で（エ）色", "②塩化鉄（Ⅲ）溶液で（エ）色"},  // no answer for it, no blank
  };
  for (const Case& c : cases) EXPECT_EQ(FilledLine(c.line, blanks), c.filled);
}

TEST(SheetText, LineKinds) {
  EXPECT_EQ(KindOf("    "), LineKind::kEmpty);
  EXPECT_EQ(KindOf("①水に溶けない（ア）色の結晶"), LineKind::kStatement);
  EXPECT_EQ(KindOf("  を生ずる(触媒は（オ）を使う)"), LineKind::kContinuation);
  EXPECT_EQ(Unindented("  を生ずる"), "を生ずる");
}

}  // namespace
}  // namespace aromatics::sheet
