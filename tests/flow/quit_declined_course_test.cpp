// f·1 answered with N at every kind of moment of a course: the course then runs on exactly as
// it does without the question (the message line and the cursor aside).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "display/text.h"
#include "flow/flow_fixture.h"
#include "host/headless/key_script.h"
#include "host/headless/replay.h"
#include "shell/program.h"

namespace aromatics::testing {
namespace {

constexpr char kClock[] = "clock 09:00:00\n";

ReplayOutcome Replay(const std::string& text) {
  std::string error;
  const std::optional<KeyScript> script = ParseKeyScript(text, error);
  EXPECT_TRUE(script) << error;
  if (!script) return {};
  return RunReplayInMemory(*script, [](Machine& m) { return RunProgram(m); });
}

// The keys that enter the stored arrangement of the first problem's compound, from position 1
// on; the compound is looked up by the name in the header.
std::string CorrectEntryOfTheFirstProblem() {
  const ReplayOutcome first = Replay(std::string(kClock) + "wait\ntap space\nwait\nshot p1\n");
  EXPECT_EQ(first.shots.size(), 1u);
  if (first.shots.empty()) return "";
  std::istringstream lines(first.shots[0].text);
  std::string header;
  for (int r = 0; r <= 4; ++r) std::getline(lines, header);
  FlowBench course;  // for the tables
  for (size_t mno = 1; mno <= kCourseCompounds; ++mno) {
    if (header.find("問】 " + course.s.content.NAM[mno] + " ") == std::string::npos) continue;
    std::string keys;
    for (size_t p = 1; p <= 6; ++p) {
      const int sub = RoundToInt(course.s.content.KAI[mno][p]);
      if (sub != 0) keys += "tap " + std::to_string(sub) + "\n";
      if (p < 6) keys += "tap right\n";
    }
    return keys;
  }
  ADD_FAILURE() << "no compound in " << header;
  return "";
}

// A course with every kind of moment, each marked by a line "@name": the first problem with a
// hint, a wrong grade, a correct answer and its explanation; the other problems given up; no
// practice again. A key that starts a pause is held through it, so the f·1 lands inside.
std::string MarkedCourse(const std::string& correct_entry) {
  std::string course = std::string(kClock) +
                       "advance 5s\n@the opening animation\n"
                       "wait\nshot title\n@the title screen's SPACE prompt\ntap space\n"
                       "wait\nshot p1\n@the exercise screen's key wait\n"
                       "press space\nadvance 1s\n@the hint\nrelease space\n"
                       "wait\nshot p1-hinted\n"
                       "press esc\nadvance 1s\n@the wrong-answer message\nrelease esc\n"
                       "wait\nshot p1-wrong\n" +
                       correct_entry +
                       "press esc\nadvance 1s\n@the celebration\n"
                       "advance 2.2s\n@the pause before the answer is shown\nrelease esc\n"
                       "wait\nshot p1-correct\n@the explanation question\ntap y\n"
                       "wait\nshot p1-explanation\n@the explanation's wait for HELP\ntap help\n"
                       "wait\nshot p1-answers\n@the RETURN prompt\n"
                       "press return\nadvance 0.5s\n@the notice while a problem is prepared\n"
                       "release return\n";
  for (int n = 2; n <= kCourseCompounds; ++n) {
    const std::string p = std::to_string(n);
    course += "wait\nshot p";
    course += p;
    course += "\ntap help\nwait\nshot p";
    course += p;
    course += "-answer\n";
    course += n < kCourseCompounds
                  ? "tap n\nwait\ntap return\n"
                  : "press n\nadvance 1s\n@the pause at the end of the course\n"
                    "advance 2s\n@the end-of-practice message\nrelease n\n"
                    "wait\nshot end\n@the practise-again question\ntap n\nexpect-exit 0\n";
  }
  return course;
}

// The course with the f·1 and N at one moment (or none: an empty name).
std::string CourseWithQuitAt(const std::string& marked, const std::string& moment,
                             std::vector<std::string>* moments = nullptr) {
  std::istringstream in(marked);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] != '@') {
      out += line + "\n";
      continue;
    }
    if (moments) moments->push_back(line.substr(1));
    // N goes down and up at once: a tap would hold the script until the program's next key
    // wait, which inside a pause is only after it.
    if (line.substr(1) == moment) out += "tap f1\nwait\nshot quit-question\npress n\nrelease n\n";
  }
  return out;
}

// The first difference between two dumps that can be seen on the screen, the message line and
// the cursor aside; empty when there is none. A blank cell without reverse, underline or
// vertical line shows nothing whatever its colour: the quit question leaves the text colour at 7,
// so blanks written after it may carry another colour than without it.
std::string VisibleDifference(const std::string& a, const std::string& b) {
  std::vector<std::string> la, lb;
  std::istringstream in_a(a), in_b(b);
  for (std::string l; std::getline(in_a, l);) la.push_back(l);
  for (std::string l; std::getline(in_b, l);) lb.push_back(l);
  if (la.size() != 52 || lb.size() != 52) return "not a dump";
  for (int row = 0; row < 25; ++row) {
    if (row == 23) continue;
    if (la[row] != lb[row]) return "row " + std::to_string(row) + ": \"" + lb[row] + "\"";
    // Attribute bytes of the row, two hex digits and a blank each; the characters by column.
    const std::string& attr_a = la[26 + row];
    const std::string& attr_b = lb[26 + row];
    const std::vector<char32_t> chars = DecodeUtf8(la[row]);
    std::vector<char32_t> by_column;
    for (char32_t ch : chars) by_column.insert(by_column.end(), IsHalfWidth(ch) ? 1 : 2, ch);
    for (int c = 0; c < kTextColumns; ++c) {
      const std::string x = attr_a.substr(c * 3, 2), y = attr_b.substr(c * 3, 2);
      // What a blank shows: a reversed bar, an underline or a vertical line.
      const auto marks = [](const std::string& hex) {
        const int v = std::stoi(hex, nullptr, 16);
        return (v & attr::kShown) != 0 &&
               (v & (attr::kReverse | attr::kUnderline | attr::kVerticalLine)) != 0;
      };
      const bool blank =
          by_column[static_cast<size_t>(c)] == U' ' || by_column[static_cast<size_t>(c)] == U'　';
      if (x != y && (!blank || marks(x) || marks(y))) {
        return "attribute of column " + std::to_string(c) + ", row " + std::to_string(row) + ": " +
               y + " instead of " + x;
      }
    }
  }
  // The last line without the cursor and the colour: the graphics pages' state.
  const auto pages = [](const std::string& l) { return l.substr(l.find(" active ")); };
  if (pages(la[51]) != pages(lb[51])) return lb[51];
  return "";
}

bool FramesMatchOutsideTheMessageLine(const Frame& a, const Frame& b) {
  for (int y = 0; y < kScreenHeight; ++y) {
    if (y >= 23 * kCellHeight && y < 24 * kCellHeight) continue;
    for (int x = 0; x < kScreenWidth; ++x) {
      if (a.At(x, y) != b.At(x, y)) return false;
    }
  }
  return true;
}

TEST(QuitDeclinedCourse, AfterNTheCourseRunsOnAsWithoutTheQuestion) {
  const std::string entry = CorrectEntryOfTheFirstProblem();
  ASSERT_FALSE(entry.empty());
  const std::string marked = MarkedCourse(entry);
  std::vector<std::string> moments;
  const ReplayOutcome plain = Replay(CourseWithQuitAt(marked, "", &moments));
  ASSERT_EQ(plain.status, 0) << plain.message;
  ASSERT_EQ(plain.exit_code, 0);
  ASSERT_EQ(moments.size(), 14u);
  // The plain course went where the marks say: a correct answer after a hint, the end reached.
  const Shot* correct = nullptr;
  for (const Shot& s : plain.shots) {
    if (s.name == "p1-correct") correct = &s;
  }
  ASSERT_NE(correct, nullptr);
  EXPECT_NE(correct->text.find("４点"), std::string::npos) << correct->text;
  EXPECT_NE(plain.shots.back().text.find("もう一度、練習しますか"), std::string::npos);

  for (const std::string& moment : moments) {
    SCOPED_TRACE(moment);
    const ReplayOutcome quit = Replay(CourseWithQuitAt(marked, moment));
    EXPECT_EQ(quit.status, 0) << quit.message;
    EXPECT_EQ(quit.exit_code, 0);
    // The question was asked ...
    std::vector<const Shot*> shots;
    for (const Shot& s : quit.shots) {
      if (s.name != "quit-question") {
        shots.push_back(&s);
      } else {
        EXPECT_NE(s.text.find("終了してよろしいですか（Ｙ／Ｎ）"), std::string::npos);
      }
    }
    EXPECT_EQ(shots.size() + 1, quit.shots.size()) << "the question was not asked";
    // ... and every later screen is the one the course shows without it.
    ASSERT_EQ(shots.size(), plain.shots.size());
    for (size_t i = 0; i < shots.size(); ++i) {
      const Shot& a = plain.shots[i];
      const Shot& b = *shots[i];
      ASSERT_EQ(b.name, a.name);
      EXPECT_EQ(VisibleDifference(a.text, b.text), "") << a.name;
      // The question takes no virtual time, and what it interrupted runs on for exactly what
      // was left of it: every later screen comes at the same moment.
      EXPECT_EQ(b.at_micros, a.at_micros) << a.name;
      EXPECT_TRUE(FramesMatchOutsideTheMessageLine(a.frame, b.frame)) << a.name;
    }
  }
}

}  // namespace
}  // namespace aromatics::testing
