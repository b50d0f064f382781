// The screen's description: the lines of each scene, and what is announced over a problem.
#include "host/common/screen_description.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace aromatics {
namespace {

// A small exercise screen: two menu boxes, two legend rows, methyl at position 2, the cursor on 1.
ScreenMeaning Exercise() {
  ScreenMeaning m;
  m.scene = Scene::kExercise;
  m.heading = "【第３問】 トルエン";
  m.problem_number = 3;
  m.compound = "トルエン";
  m.score_heading = "得　  点";
  m.score_text = "１０点";
  m.score = 10;
  m.menu = {{"移  動", "→↓←↑"}, {"  答  ", "ＨＥＬＰ"}};
  // The ring is indexed from 0 but read out from 1, so ring[1] is 位置２.
  m.ring[1] = {1, "ＣＨ3", "メチル基"};
  // The cursor counts from 1, unlike the ring's index, and 0 means that no cursor is shown.
  m.cursor = 1;
  m.legend_heading = {"基番号", "官　能　基", "名　　　称"};
  m.legend = {{"　１", "ＣＨ3", "メチル基"}, {"　２", "ＯＨ", "ヒドロキシ基"}};
  m.problem.number = 3;
  m.problem.compound = "トルエン";
  return m;
}

// The order is fixed: menu, score, heading, then the six positions. A position without a
// substituent reads as H, and the one under the cursor carries the mark （カーソル）.
const std::vector<std::string> kExerciseTop = {"移動（→↓←↑）",
                                               "答（ＨＥＬＰ）",
                                               "得点：１０点",
                                               "【第３問】 トルエン",
                                               "位置１（カーソル）：H",
                                               "位置２：ＣＨ3　メチル基",
                                               "位置３：H",
                                               "位置４：H",
                                               "位置５：H",
                                               "位置６：H"};
const std::vector<std::string> kLegend = {"基番号　官能基　名称", "１　ＣＨ3　メチル基",
                                          "２　ＯＨ　ヒドロキシ基"};

// Joins the parts in the order given, so a case can state the shared lines once and add its own
// after them.
std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct LinesCase {
  const char* name;
  // A function rather than a record, so that a case can start from Exercise() and change only the
  // fields it is about.
  std::function<ScreenMeaning()> meaning;
  std::vector<std::string> lines;
};

TEST(ScreenDescription, LinesOfEachScene) {
  const LinesCase cases[] = {
      {"nothing yet", [] { return ScreenMeaning(); }, {}},
      {"opening",
       [] {
         ScreenMeaning m;
         m.scene = Scene::kOpening;
         // These texts are set to prove that they are left out: the expected list is empty.
         m.texts = {"not read while the rings flip"};
         return m;
       },
       {}},
      {"quit question during the opening",
       [] {
         ScreenMeaning m;
         m.scene = Scene::kOpening;
         // A message is described even during the opening, where the texts are not.
         m.message = "終了してよろしいですか（Ｙ／Ｎ）";
         m.message_kind = MessageKind::kQuitQuestion;
         return m;
       },
       {"終了してよろしいですか（Ｙ／Ｎ）"}},
      {"title with its prompt",
       [] {
         ScreenMeaning m;
         m.scene = Scene::kTitle;
         // The third text begins with a full-width space, which the expected line no longer has.
         m.texts = {"ベンゼン", "Ｃ6Ｈ6", "　ベンゼン環の"};
         m.message = "スペ－スキ－を押して下さい";
         m.message_kind = MessageKind::kTitlePrompt;
         return m;
       },
       {"ベンゼン", "Ｃ6Ｈ6", "ベンゼン環の", "スペ－スキ－を押して下さい"}},
      {"preparing",
       [] {
         ScreenMeaning m;
         m.scene = Scene::kPreparing;
         m.texts = {"問題を作成しています"};
         // The number alone gives no 得点 line; score_text is left empty here.
         m.score = 10;
         return m;
       },
       {"問題を作成しています"}},
      {"exercise", Exercise, Concat({kExerciseTop, kLegend})},
      {"hint and its message",
       [] {
         ScreenMeaning m = Exercise();
         // Heading and formula come as two separate lines, after the legend and before the
         // message. The announcer joins them into one announcement instead.
         m.hint_heading = "トルエン の化学式は、";
         m.hint_formula = "Ｃ6Ｈ5ＣＨ3";
         m.message = "ヒントは３秒で消えます（減点１点）";
         m.message_kind = MessageKind::kInstruction;
         return m;
       },
       Concat({kExerciseTop,
               kLegend,
               {"トルエン の化学式は、", "Ｃ6Ｈ5ＣＨ3", "ヒントは３秒で消えます（減点１点）"}})},
      {"explanation with its answers, the cursor gone",
       [] {
         ScreenMeaning m = Exercise();
         m.scene = Scene::kExplanation;
         // With no cursor, position 1 loses its mark and reads as plain 位置１：H.
         m.cursor = 0;
         m.legend_heading.clear();
         m.legend.clear();
         // The blank lines, one of spaces and one empty, must vanish, and the middle one loses its
         // leading space, so three entries give one line.
         m.explanation = {"    ", "　（　①　）の原料", ""};
         m.explanation_answers = {"①　染料"};
         m.message = "ＨＥＬＰキ－で答が表示されます";
         m.message_kind = MessageKind::kInstruction;
         return m;
       },
       {"移動（→↓←↑）", "答（ＨＥＬＰ）", "得点：１０点", "【第３問】 トルエン", "位置１：H",
        "位置２：ＣＨ3　メチル基", "位置３：H", "位置４：H", "位置５：H", "位置６：H",
        "（　①　）の原料", "①　染料", "ＨＥＬＰキ－で答が表示されます"}},
      {"end of the course",
       [] {
         // The whole exercise is still described at the course end, with the closing message as
         // its last line.
         ScreenMeaning m = Exercise();
         m.scene = Scene::kCourseEnd;
         m.message = "全問終了しました";
         m.message_kind = MessageKind::kEndOfPractice;
         return m;
       },
       Concat({kExerciseTop, kLegend, {"全問終了しました"}})},
      {"ended",
       [] {
         ScreenMeaning m;
         m.scene = Scene::kEnded;
         // An ended program describes nothing, even though the record still carries a score.
         m.score = 10;
         return m;
       },
       {}},
  };
  for (const LinesCase& c : cases) {
    EXPECT_EQ(DescribeScreenLines(c.meaning()), c.lines) << c.name;
  }
}

// One step of a run: how the record changes, and what must be heard then.
struct AnnounceStep {
  const char* what;
  // Edits the record left by the previous step in place, so whatever a step does not touch stays
  // as it was.
  std::function<void(ScreenMeaning&)> change;
  std::vector<Announcement> heard;
};

// The flag is false for an ordinary announcement; the quit question is the one expected with true,
// meaning assertive.
Announcement Polite(std::string text) {
  return {std::move(text), false};
}

// One record and one announcer run through all the steps, so their order matters: each expectation
// holds only against the state the steps before it left behind. Adding, removing or moving a step
// can change what later ones must hear.
TEST(ScreenAnnouncer, SaysEachChangeOnceOverAProblem) {
  ScreenMeaning m;
  ScreenAnnouncer announcer;
  const AnnounceStep steps[] = {
      {"the opening", [](ScreenMeaning& s) { s.scene = Scene::kOpening; }, {}},
      {"f·1 during the opening",
       [](ScreenMeaning& s) {
         s.message = "終了してよろしいですか（Ｙ／Ｎ）";
         s.message_kind = MessageKind::kQuitQuestion;
       },
       {{"終了してよろしいですか（Ｙ／Ｎ）", true}}},
      {"declined",
       [](ScreenMeaning& s) {
         // Taking a message away is silent; only its appearance is heard.
         s.message.clear();
         s.message_kind = MessageKind::kNone;
       },
       {}},
      {"the title builds up",
       [](ScreenMeaning& s) {
         s.scene = Scene::kTitle;
         // The title's texts are not announced as they build up. The first thing heard from this
         // scene is its prompt.
         s.texts = {"ベンゼン", "Ｃ6Ｈ6"};
       },
       {}},
      {"its prompt",
       [](ScreenMeaning& s) {
         s.message = "スペ－スキ－を押して下さい";
         s.message_kind = MessageKind::kTitlePrompt;
       },
       {Polite("スペ－スキ－を押して下さい")}},
      {"a redraw with nothing new", [](ScreenMeaning&) {}, {}},
      {"preparing",
       [](ScreenMeaning& s) {
         // Starts from an empty record, so the title's texts and prompt are gone, and their
         // disappearance is not announced.
         s = ScreenMeaning();
         s.scene = Scene::kPreparing;
         s.texts = {"問題を作成しています"};
       },
       {Polite("問題を作成しています")}},
      {"the problem",
       [](ScreenMeaning& s) {
         s = Exercise();
         // Empties position 2, which Exercise() fills, so the problem starts with a bare ring.
         // Only the heading and the cursor's position are heard, not all six positions.
         s.ring[1] = {};
       },
       {Polite("【第３問】 トルエン"), Polite("位置１（カーソル）：H")}},
      {"a substituent placed at the cursor",
       [](ScreenMeaning& s) {
         // ring[0] is position 1, where the cursor stands, so the changed position is read with
         // the cursor mark.
         s.ring[0] = {1, "ＣＨ3", "メチル基"};
       },
       {Polite("位置１（カーソル）：ＣＨ3　メチル基")}},
      {"the cursor moved",
       [](ScreenMeaning& s) { s.cursor = 2; },
       {Polite("位置２（カーソル）：H")}},
      {"a position emptied that was empty", [](ScreenMeaning& s) { s.ring[1] = {}; }, {}},
      {"the first one deleted", [](ScreenMeaning& s) { s.ring[0] = {}; }, {Polite("位置１：H")}},
      {"the hint",
       [](ScreenMeaning& s) {
         // The message is heard before the hint itself, the reverse of the order in the
         // description's lines.
         s.message = "ヒントは３秒で消えます（減点１点）";
         s.message_kind = MessageKind::kInstruction;
         s.hint_heading = "トルエン の化学式は、";
         s.hint_formula = "Ｃ6Ｈ5ＣＨ3";
         s.problem.hints = 1;
       },
       {Polite("ヒントは３秒で消えます（減点１点）"),
        Polite("トルエン の化学式は、　Ｃ6Ｈ5ＣＨ3")}},
      {"the hint goes",
       [](ScreenMeaning& s) {
         // The message, the hint's heading and its formula all go together, and nothing is said.
         s.message.clear();
         s.message_kind = MessageKind::kNone;
         s.hint_heading.clear();
         s.hint_formula.clear();
       },
       {}},
      {"graded wrong",
       [](ScreenMeaning& s) {
         s.message = "化学式に誤りがあります";
         s.message_kind = MessageKind::kWrong;
         s.problem.wrong_gradings = 1;
       },
       {Polite("化学式に誤りがあります")}},
      {"cleared, then wrong again",
       [](ScreenMeaning& s) {
         // Clearing the message between the two gradings makes the same text a change again when
         // it returns in the next step, so it is heard twice.
         s.message.clear();
         s.message_kind = MessageKind::kNone;
       },
       {}},
      {"wrong again",
       [](ScreenMeaning& s) {
         s.message = "化学式に誤りがあります";
         s.message_kind = MessageKind::kWrong;
         s.problem.wrong_gradings = 2;
       },
       {Polite("化学式に誤りがあります")}},
      {"graded right: the message, then the score",
       [](ScreenMeaning& s) {
         s.message = "☆☆☆☆☆　正解です　☆☆☆☆☆";
         s.message_kind = MessageKind::kCorrect;
         // The score had stood at １０点 since the problem appeared and is spoken only now that it
         // changes, after the message.
         s.score_text = "１４点";
         s.score = 14;
       },
       {Polite("☆☆☆☆☆　正解です　☆☆☆☆☆"), Polite("得点：１４点")}},
      {"the stored arrangement shown, the cursor gone",
       [](ScreenMeaning& s) {
         // The cursor leaves in the same step as position 1 is filled, so that position is read
         // without the mark. Losing the cursor is not announced by itself.
         s.cursor = 0;
         s.ring[0] = {1, "ＣＨ3", "メチル基"};
       },
       {Polite("位置１：ＣＨ3　メチル基")}},
      {"f·1: the quit question is assertive",
       [](ScreenMeaning& s) {
         s.message = "終了してよろしいですか（Ｙ／Ｎ）";
         s.message_kind = MessageKind::kQuitQuestion;
       },
       {{"終了してよろしいですか（Ｙ／Ｎ）", true}}},
      {"the explanation and its prompt",
       [](ScreenMeaning& s) {
         s.scene = Scene::kExplanation;
         s.legend.clear();
         // Both lines are joined by a full-width space into one announcement, which comes before
         // the prompt. The removed legend and the unchanged ring are not mentioned.
         s.explanation = {"（　①　）の原料", "になる"};
         s.message = "ＨＥＬＰキ－で答が表示されます";
         s.message_kind = MessageKind::kInstruction;
       },
       {Polite("（　①　）の原料　になる"), Polite("ＨＥＬＰキ－で答が表示されます")}},
      {"its answers",
       [](ScreenMeaning& s) { s.explanation_answers = {"①　染料"}; },
       {Polite("①　染料")}},
      {"the RETURN prompt",
       [](ScreenMeaning& s) {
         s.scene = Scene::kProblemEnd;
         s.message = "リタ－ンキ－を押して下さい。新しい問題を作成します。";
         s.message_kind = MessageKind::kReturnPrompt;
       },
       {Polite("リタ－ンキ－を押して下さい。新しい問題を作成します。")}},
      {"the end: nothing more",
       [](ScreenMeaning& s) {
         // Clears the ring, the score and the explanation at once. None of this may be read as a
         // change, because the scene has ended.
         s = ScreenMeaning();
         s.scene = Scene::kEnded;
       },
       {}},
  };
  for (const AnnounceStep& step : steps) {
    step.change(m);
    // Next is called exactly once a step, since it compares the record with the one it was given
    // before. A second call would find nothing new.
    EXPECT_EQ(announcer.Next(m), step.heard) << step.what;
  }
}

TEST(ScreenAnnouncer, ANewProblemWithTheSameCursorIsStillTold) {
  ScreenAnnouncer announcer;
  ScreenMeaning first = Exercise();
  // The result is ignored: this call only gives the announcer the first problem to compare with.
  announcer.Next(first);
  ScreenMeaning next = Exercise();
  next.heading = "【第４問】 フェノール";
  next.problem_number = 4;
  // Within one problem an emptied position is announced, as 位置１：H is in the run above. Here the
  // problem changes as well, so position 2 must stay silent, while the cursor's position is told
  // although the cursor is on 1 both times.
  next.ring[1] = {};
  const std::vector<Announcement> heard = {Polite("【第４問】 フェノール"),
                                           Polite("位置１（カーソル）：H")};
  EXPECT_EQ(announcer.Next(next), heard) << "the old answer's positions are not read out";
}

}  // namespace
}  // namespace aromatics
