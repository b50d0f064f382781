// The random-key guard's screen check: it passes real screens and names what is wrong with a
// broken one.
#include "dump_invariants.h"

#include <gtest/gtest.h>

#include <string>

#include "content/course_reader.h"
#include "display/text.h"
#include "host/temp_dir.h"
#include "support/text_columns.h"

namespace aromatics {
namespace {

std::string Golden(const std::string& name) {
  return ReadFile(std::string(AROMATICS_GOLDEN_DIR) + "/" + name);
}

// The dump with the first occurrence of `from` replaced.
std::string With(std::string dump, const std::string& from, const std::string& to) {
  const size_t at = dump.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) dump.replace(at, from.size(), to);
  return dump;
}

TEST(DumpInvariants, RealScreensPass) {
  for (const char* name : {"exercise-correct.txt", "exercise-hint.txt", "flow-explanation.txt",
                           "course-end.txt", "opening-title.txt", "shell/quit-question.txt"}) {
    EXPECT_EQ(DumpFault(Golden(name)), "") << name;
  }
}

TEST(DumpInvariants, NamesTheFault) {
  const std::string ok = Golden("exercise-correct.txt");  // problem 1, score 5
  // A problem beyond the course, a score beyond five points a problem, and how they are told.
  const std::string beyond = "【第" + ToFullWidth(std::to_string(kCourseCompounds + 1)) + "問】";
  const std::string too_high = ToFullWidth(std::to_string(5 * kCourseCompounds + 1)) + "点";
  const std::string too_high_field = std::string(11 - TextColumns(too_high), ' ') + too_high;
  const std::string bad_problem = "problem number out of 1.." + std::to_string(kCourseCompounds);
  const std::string bad_score = "score out of 0.." + std::to_string(5 * kCourseCompounds);
  struct Case {
    std::string dump;
    std::string fault;  // start of the message; empty for a dump that passes
  };
  const Case cases[] = {
      {ok.substr(0, ok.size() - 1), "does not end in a line feed"},
      {ok + "extra\n", "53 lines, not 52"},
      {With(ok, "【第１問】", beyond), "row 4: 82 columns wide"},
      {With(ok, "【第１問】 ｏ－キシレン ", beyond + "ｏ－キシレン"), bad_problem},
      {With(ok, "【第１問】", "【第０問】"), bad_problem},
      {With(ok, "【第１問】", "【第Ｘ問】"), bad_problem},
      {With(ok, "       ５点", too_high_field), bad_score},
      {With(ok, "       ５点", "       ？点"), bad_score},
      {With(ok, "       ５点", "         点"), bad_score},
      {With(ok, "ＣＨ3", "ＣＨ∑"), "row 7: character U+2211 at column 25 has no glyph"},
      {With(ok, "ＣＨ3", "ＣＨ\xff"), "row 7: malformed UTF-8"},
      {With(ok, "\nattributes\n", "\nattribute\n"), "line 26 is not \"attributes\""},
      {With(ok, "\nE1 ", "\nE1  "), "attribute row"},
      {With(ok, "\nE1 ", "\ne1 "), "attribute row"},
      {With(ok, "cursor 0 12", "cursor 80 12"), "state out of range"},
      {With(ok, "cursor 0 12", "cursor 0 25"), "state out of range"},
      {With(ok, "colour 4", "colour 8"), "state out of range"},
      {With(ok, "colour 4", "colour  4"), "malformed last line"},
      {With(ok, "display 1", "display 1 x"), "malformed last line"},
      {With(ok, "display 1", "display 2"), "state out of range"},
      {With(ok, "display 1", "display 16"), "state out of range"},
      {With(ok, "display 1", "display 17"), ""},  // page 1 shown, as in the opening
      {With(ok, "display 1", "display 0"), ""},
  };
  for (const Case& c : cases) {
    const std::string fault = DumpFault(c.dump);
    if (c.fault.empty()) {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_EQ(fault.substr(0, c.fault.size()), c.fault) << fault;
    }
  }
}

}  // namespace
}  // namespace aromatics
