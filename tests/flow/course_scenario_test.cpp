// A whole course through the real program: every kind of answer, both ways out of the
// explanation, the final score, practising again from the opening, and leaving with exit code 0.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>

#include "display/text.h"
#include "flow/flow_fixture.h"
#include "flow/flow_internal.h"

namespace aromatics::testing {
namespace {

using Arrangement = std::array<int, 7>;  // substituent at ring positions 1..6; index 0 unused

// How the learner deals with one problem.
enum class Play {
  kRotated,        // correct, turned around the ring
  kMirrored,       // correct, mirror image turned around the ring, one hint first
  kWrongThenHelp,  // a wrong formula graded, then HELP
  kTwoHints,       // two hints, then correct as stored
  kHelp,           // HELP at once
};
constexpr Play kPlays[5] = {Play::kRotated, Play::kMirrored, Play::kWrongThenHelp, Play::kTwoHints,
                            Play::kHelp};
constexpr int kPlayPoints[5] = {5, 4, 0, 3, 0};  // what each play scores

Pc98Key DigitKey(int d) {
  return static_cast<Pc98Key>(static_cast<int>(Pc98Key::Digit1) + d - 1);
}

// The learner's arrangement that puts key position p at position p + turn.
Arrangement Turned(const Arrangement& a, int turn) {
  Arrangement t{};
  for (int p = 1; p <= 6; ++p)
    t[static_cast<size_t>((p - 1 + turn) % 6 + 1)] = a[static_cast<size_t>(p)];
  return t;
}

Arrangement Mirrored(const Arrangement& a) {
  Arrangement m{};
  for (size_t p = 1; p <= 6; ++p) m[p] = a[kMirrorPosition[p]];
  return m;
}

// Plays a course problem by problem: at each exercise screen it reads the header, looks the
// compound up and appends the keys for that problem to the script.
class Learner {
 public:
  explicit Learner(FlowBench& course) : course_(course), sc_(course.sc) {}

  // The keys of problem n and, behind them, the learner's look at problem n + 1.
  void PlanProblem(Machine& m, int n) {
    const std::string header = CellsText(m, 1, 4, 60);
    const std::string number = "【第" + ToFullWidth(std::to_string(n)) + "問】 ";
    ASSERT_EQ(header.find(number), 0u) << header;
    std::string name = header.substr(number.size());
    name.erase(name.find_last_not_of(' ') + 1);
    const int mno = CompoundNamed(name);
    ASSERT_GE(mno, 1) << "no compound named " << name;
    EXPECT_TRUE(asked_.insert(mno).second) << name << " asked twice";

    Arrangement key{};
    for (size_t p = 1; p <= 6; ++p) {
      key[p] = RoundToInt(course_.s.content.KAI[static_cast<size_t>(mno)][p]);
    }
    const Play play = kPlays[(n - 1) % 5];
    switch (play) {
      case Play::kRotated:
        Enter(Turned(key, n % 6));
        Grade(5);
        break;
      case Play::kMirrored:
        sc_.Tap(Pc98Key::Space);
        Enter(Turned(Mirrored(key), (n + 3) % 6));
        Grade(4);
        break;
      case Play::kWrongThenHelp: {
        Arrangement wrong = key;
        for (size_t p = 1; p <= 6; ++p) {
          if (wrong[p] != 0) {
            wrong[p] = wrong[p] % 9 + 1;  // one substituent too many of another kind
            break;
          }
        }
        Enter(wrong);
        sc_.Tap(Pc98Key::Esc);
        sc_.Call([this, n](Machine& mm) {
          EXPECT_EQ(Trimmed(CellsText(mm, 0, 23, 70)), "")
              << "problem " << n << ": wrong grade over";
        });
        sc_.Tap(Pc98Key::Help);
        break;
      }
      case Play::kTwoHints:
        sc_.Tap(Pc98Key::Space).Tap(Pc98Key::Space);
        Enter(key);
        Grade(3);
        break;
      case Play::kHelp:
        sc_.Tap(Pc98Key::Help);
        break;
    }
    // At the explanation question: read it on odd problems, decline on even ones.
    if (n % 2 == 1) {
      sc_.Tap(Pc98Key::Y).Tap(Pc98Key::Help);
    } else {
      sc_.Tap(Pc98Key::N);
    }
    if (n < kCourseCompounds) {
      sc_.Tap(Pc98Key::Return);
      sc_.Call([this, n](Machine& mm) { PlanProblem(mm, n + 1); });
    } else {
      sc_.Call([this](Machine& mm) { AtTheEnd(mm); });
    }
  }

  int expected_score() const { return score_; }
  const std::set<int>& asked() const { return asked_; }
  bool end_seen = false, second_run_seen = false;

 private:
  static std::string Trimmed(std::string t) {
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  }

  int CompoundNamed(const std::string& name) const {
    for (int i = 1; i <= kCourseCompounds; ++i) {
      if (course_.s.content.NAM[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
  }

  // Cursor on position 1: digits where the arrangement has a substituent, → to move on.
  void Enter(const Arrangement& a) {
    for (int p = 1; p <= 6; ++p) {
      if (a[static_cast<size_t>(p)] != 0) sc_.Tap(DigitKey(a[static_cast<size_t>(p)]));
      if (p < 6) sc_.Tap(Pc98Key::Right);
    }
  }

  void Grade(int points) {
    score_ += points;
    sc_.Tap(Pc98Key::Esc);
    const int expected = score_;
    sc_.Call([this, expected](Machine& mm) { EXPECT_EQ(ScoreShown(mm), expected); });
  }

  // The score field: full-width digits ending in column 75, "点" in 76.
  static int ScoreShown(const Machine& m) {
    std::string digits;
    for (int col = 70; col < 76; col += 2) {
      const std::string c = CellsText(m, col, 2, 2);
      if (c >= "０" && c <= "９" && c.size() == 3)
        digits += static_cast<char>('0' + (c[2] - '\x90'));
    }
    EXPECT_EQ(CellsText(m, 76, 2, 2), "点");
    return digits.empty() ? -1 : std::stoi(digits);
  }

  // The practise-again question after the last problem.
  void AtTheEnd(Machine& m) {
    EXPECT_EQ(asked_.size(), static_cast<size_t>(kCourseCompounds));
    EXPECT_EQ(CellsText(m, 24, 23, 32), "もう一度、練習しますか（Ｙ／Ｎ）");
    EXPECT_EQ(ScoreShown(m), score_);
    ExpectMatchesGolden(TextDump(m), "course-end.txt");
    ExpectMeaningMatchesGolden(m, "course-end");
    end_seen = true;
    // Yes: the opening again, then the first problem with score 0 and number 1; f·1 and Y leave.
    sc_.Tap(Pc98Key::Y).Call([](Machine& mm) {
      EXPECT_EQ(CellsText(mm, 26, 23, 26), "スペ－スキ－を押して下さい");
      EXPECT_EQ(CellsText(mm, 40, 8, 28), "ベンゼン環を持つ有機化合物を");
    });
    sc_.Tap(Pc98Key::Space).Call([this](Machine& mm) {
      EXPECT_EQ(CellsText(mm, 1, 4, 10), "【第１問】");
      EXPECT_EQ(ScoreShown(mm), 0);
      second_run_seen = true;
    });
    sc_.Tap(Pc98Key::F1).Tap(Pc98Key::Y);
  }

  FlowBench& course_;
  Scenario& sc_;
  std::set<int> asked_;
  int score_ = 0;
};

// Optimised, the course takes about half a second; unoptimised or sanitised builds get room.
#ifdef NDEBUG
constexpr double kWallTimeLimitMs = 1000;
#else
constexpr double kWallTimeLimitMs = 15000;
#endif

TEST(CourseScenario, WholeCoursePractisedAgainAndLeft) {
  FlowBench course;  // the tables, to look compounds up by name; its scenario runs the program
  Learner learner(course);
  Scenario& sc = course.sc;
  sc.Clock(9, 41, 17).Wait().Tap(Pc98Key::Space);
  sc.Call([&](Machine& m) { learner.PlanProblem(m, 1); });

  const auto start = std::chrono::steady_clock::now();
  const int code = sc.Run();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("whole course with practice again: %.1f ms wall time, %.1f s virtual time\n", ms,
              sc.NowMicros() / 1e6);

  EXPECT_EQ(code, 0) << (sc.stop() ? sc.stop()->Describe() : "");
  EXPECT_TRUE(sc.host.ScriptDone());
  EXPECT_TRUE(learner.end_seen);
  EXPECT_TRUE(learner.second_run_seen);
  EXPECT_EQ(learner.asked().size(), static_cast<size_t>(kCourseCompounds));
  // The plays in turn, problem by problem, and what they score in all.
  int points = 0;
  for (int n = 1; n <= kCourseCompounds; ++n) points += kPlayPoints[(n - 1) % 5];
  EXPECT_EQ(learner.expected_score(), points);
  EXPECT_LT(ms, kWallTimeLimitMs);
}

}  // namespace
}  // namespace aromatics::testing
