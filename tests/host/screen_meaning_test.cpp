// The screen's meaning of the real program: what one problem announces, shot by shot, and what
// the host is told (only changes, with the problem's outcome).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "content/course_reader.h"
#include "host/headless/key_script.h"
#include "shell/program.h"
#include "support/scenario.h"

namespace aromatics {
namespace {

// One problem from the title to the next: a substituent placed, the cursor moved, another placed
// and deleted, a wrong grading, the hint, the right answer, the explanation and its answers;
// then the quit question.
constexpr char kOneProblem[] = R"(clock 09:00:00
wait
shot title
tap space
wait
shot problem
type 3
tap right
type 1
tap del
tap esc
wait
type 3
tap space
wait
shot hint-over
tap esc
wait
tap y
wait
tap help
wait
shot answers
tap return
wait
shot next
press f1
wait
shot quit
tap y
expect-exit 0
)";

// The announcements of a shot's description: the lines after "announced".
std::vector<std::string> Announced(const Shot& shot) {
  std::istringstream lines(shot.meaning);
  std::vector<std::string> out;
  std::string line;
  bool after = false;
  while (std::getline(lines, line)) {
    if (after) out.push_back(line);
    after = after || line == "announced";
  }
  return out;
}

TEST(ScreenMeaning, OneProblemIsAnnouncedOnceInOrder) {
  Scenario s;
  s.Script(kOneProblem);
  EXPECT_EQ(s.Run(), 0) << (s.stop() ? s.stop()->Describe() : "");
  const std::pair<const char*, std::vector<std::string>> expected[] = {
      {"title", {"スペ－スキ－を押して下さい"}},
      {"problem", {"問題を作成しています", "【第１問】 フタル酸", "位置１（カーソル）：H"}},
      {"hint-over",
       {"位置１（カーソル）：ＣＯＯＨ　カルボキシル基", "位置２（カーソル）：H",
        "位置２（カーソル）：ＣＨ3　メチル基", "位置２（カーソル）：H", "化学式に誤りがあります",
        "位置２（カーソル）：ＣＯＯＨ　カルボキシル基", "ヒントは３秒で消えます（減点１点）",
        "フタル酸 の化学式は、　Ｃ6Ｈ4（ＣＯＯＨ）2"}},
      {"answers",
       {"☆☆☆☆☆　正解です　☆☆☆☆☆", "得点：４点", "この物質の説明をしますか（Ｙ／Ｎ）",
        "①２価の（ア）　②（イ）色の結晶　③（ウ）か（エ）の酸化で生成　④強熱すると（オ）に変化"
        "する",
        "ＨＥＬＰキ－で答が表示されます",
        "（ア）カルボン酸　（イ）無　（ウ）ｏ－キシレン　（エ）ナフタレン　（オ）無水フタル酸",
        "リタ－ンキ－を押して下さい。新しい問題を作成します。"}},
      {"next", {"問題を作成しています", "【第２問】 フェノ－ル", "位置１（カーソル）：H"}},
      {"quit", {"(assertive) 終了してよろしいですか（Ｙ／Ｎ）"}},
  };
  for (const auto& [shot, heard] : expected) {
    EXPECT_EQ(Announced(s.ShotNamed(shot)), heard) << shot;
  }
}

// Keeps every record the machine tells.
class TellingHost : public HeadlessHost {
 public:
  void DescribeScreen(const ScreenMeaning& meaning) override {
    told.push_back(meaning);
    HeadlessHost::DescribeScreen(meaning);
  }
  std::vector<ScreenMeaning> told;
};

TEST(ScreenMeaning, TheHostIsToldEachChangeOnceWithTheProblemsOutcome) {
  TellingHost host;
  Machine machine(host);
  std::string error;
  std::optional<KeyScript> script = ParseKeyScript(kOneProblem, error);
  ASSERT_TRUE(script) << error;
  host.TakeScript(std::move(script->actions));
  EXPECT_EQ(RunProgram(machine), 0);

  ASSERT_GE(host.told.size(), 2u);
  for (size_t i = 1; i < host.told.size(); ++i) {
    EXPECT_FALSE(host.told[i] == host.told[i - 1]) << "record " << i << " told twice";
  }
  EXPECT_EQ(host.told.front().scene, Scene::kOpening);
  EXPECT_EQ(host.told.back().scene, Scene::kEnded);

  // The last record of problem 1 says how it went.
  const ScreenMeaning* last_of_first = nullptr;
  for (const ScreenMeaning& m : host.told) {
    if (m.problem.number == 1) last_of_first = &m;
  }
  ASSERT_NE(last_of_first, nullptr);
  const ProblemRecord& p = last_of_first->problem;
  EXPECT_EQ(p.compound, "フタル酸");
  EXPECT_EQ(p.outcome, ProblemOutcome::kSolved);
  EXPECT_EQ(p.wrong_gradings, 1);
  EXPECT_EQ(p.hints, 1);
  EXPECT_EQ(p.points, 4);
  EXPECT_EQ(last_of_first->course_size, kCourseCompounds);
  EXPECT_EQ(last_of_first->score, 4);
  // The end keeps the last problem and the score; it shows nothing.
  EXPECT_EQ(host.told.back().problem.number, 2);
  EXPECT_EQ(host.told.back().score, 4);
  EXPECT_TRUE(DescribeScreenLines(host.told.back()).empty());
}

}  // namespace
}  // namespace aromatics
