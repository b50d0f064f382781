// The result card: what it keeps from the records a host is told, and its text and JSON.
#include "host/common/result_card.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace aromatics {
namespace {

// Builds one record as a host would be told it. The outcome and counts default to an untouched
// problem, so a case spells out only what matters to it. The parameters put the outcome before the
// points, while the problem's initializer takes it last.
ScreenMeaning Record(Scene scene, int number, const std::string& compound, int score,
                     ProblemOutcome outcome = ProblemOutcome::kOpen, int points = 0, int wrong = 0,
                     int hints = 0) {
  ScreenMeaning m;
  m.scene = scene;
  m.score = score;
  m.course_size = 20;
  m.problem = {number, compound, points, wrong, hints, outcome};
  return m;
}

// Sets nothing but the scene, so it carries no score and no course size. After a course end it is
// the record that makes the card start afresh.
ScreenMeaning Opening() {
  ScreenMeaning m;
  m.scene = Scene::kOpening;
  return m;
}

using O = ProblemOutcome;
using S = Scene;

TEST(ResultCard, KeepsEachProblemsLastStateForOneCourse) {
  struct Case {
    const char* name;
    std::vector<ScreenMeaning> told;
    std::vector<ProblemResult> problems;
    int score;
    bool finished;
    int ends_at;  // the record whose Take returned true, -1 for none
  };
  // In the second case four records of problem 1 collapse into its last state, 4 points with one
  // hint, and the preparing record with number 0 adds no problem. Problem 3 stays open, and kEnded
  // alone does not finish the course, so ends_at is -1. In the last case the end was told at index
  // 1, yet finished is false again because a new course has begun.
  const Case cases[] = {
      {"nothing done yet", {Opening(), Record(S::kPreparing, 0, "", 0)}, {}, 0, false, -1},
      {"right at once, then shown after two wrong gradings, then left at the third",
       {Record(S::kExercise, 1, "フタル酸", 0),
        Record(S::kExercise, 1, "フタル酸", 0, O::kOpen, 0, 0, 1),
        Record(S::kExercise, 1, "フタル酸", 4, O::kSolved, 4, 0, 1),
        Record(S::kProblemEnd, 1, "フタル酸", 4, O::kSolved, 4, 0, 1),
        Record(S::kPreparing, 0, "", 4), Record(S::kExercise, 2, "フェノ－ル", 4),
        Record(S::kExercise, 2, "フェノ－ル", 4, O::kOpen, 0, 2),
        Record(S::kExplanation, 2, "フェノ－ル", 4, O::kShown, 0, 2),
        Record(S::kExercise, 3, "トルエン", 4), Record(S::kEnded, 3, "トルエン", 4)},
       {{1, "フタル酸", 4, 0, 1, O::kSolved},
        {2, "フェノ－ル", 0, 2, 0, O::kShown},
        {3, "トルエン", 0, 0, 0, O::kOpen}},
       4,
       false,
       -1},
      {"the course ends once",
       {Record(S::kExercise, 20, "ｍ－キシレン", 100, O::kSolved, 5),
        Record(S::kCourseEnd, 20, "ｍ－キシレン", 100, O::kSolved, 5),
        Record(S::kCourseEnd, 20, "ｍ－キシレン", 100, O::kSolved, 5),
        Record(S::kEnded, 20, "ｍ－キシレン", 100, O::kSolved, 5)},
       {{20, "ｍ－キシレン", 5, 0, 0, O::kSolved}},
       100,
       true,
       1},
      {"practise again: the next course starts afresh",
       {Record(S::kExercise, 1, "フタル酸", 5, O::kSolved, 5),
        Record(S::kCourseEnd, 1, "フタル酸", 5, O::kSolved, 5), Opening(),
        Record(S::kExercise, 1, "アニリン", 0)},
       {{1, "アニリン", 0, 0, 0, O::kOpen}},
       0,
       false,
       1},
  };
  for (const Case& c : cases) {
    // A new card for each case, since Take accumulates problems from one call to the next.
    ResultCard card;
    int ended = -1;
    for (size_t i = 0; i < c.told.size(); ++i) {
      if (card.Take(c.told[i])) {
        // ended still holds -1 unless an earlier record already returned true. With two kCourseEnd
        // records in a row, at indexes 1 and 2, only index 1 may report the end.
        EXPECT_EQ(ended, -1) << c.name << ": the end told twice";
        ended = static_cast<int>(i);
      }
    }
    EXPECT_EQ(card.problems(), c.problems) << c.name;
    EXPECT_EQ(card.score(), c.score) << c.name;
    EXPECT_EQ(card.finished(), c.finished) << c.name;
    EXPECT_EQ(ended, c.ends_at) << c.name;
    // The full score follows the course size: 20 problems give 100, while a card that took no
    // record gives 0 in the JSON test.
    EXPECT_EQ(card.full_score(), 100) << c.name;
  }
}

// The wording depends on the outcome and the wrong gradings only. The second case has two hints,
// and its text still speaks of nothing but the two mistakes.
TEST(ResultCard, OutcomeInWords) {
  const std::pair<ProblemResult, const char*> cases[] = {
      {{1, "x", 5, 0, 0, O::kSolved}, "1回目で正解"},
      {{1, "x", 3, 2, 2, O::kSolved}, "2回まちがえた後に正解"},
      {{1, "x", 0, 0, 0, O::kShown}, "答を表示（HELP）"},
      {{1, "x", 0, 1, 0, O::kShown}, "1回まちがえた後に答を表示（HELP）"},
      {{1, "x", 0, 0, 0, O::kOpen}, "解答中"},
  };
  for (const auto& [result, text] : cases) EXPECT_EQ(OutcomeText(result), text);
}

// The second compound holds a quote and a backslash: the text must print them as they are, the
// JSON must escape them.
ResultCard TwoProblems(bool finish) {
  ResultCard card;
  card.Take(Record(S::kExercise, 1, "フタル酸", 4, O::kSolved, 4, 1, 1));
  card.Take(Record(S::kExercise, 2, "ア\"ニ\\リン", 4, O::kShown));
  // Repeats problem 2 unchanged under the closing scene, so the two cards differ only in being
  // finished, not in their problems or score.
  if (finish) card.Take(Record(S::kCourseEnd, 2, "ア\"ニ\\リン", 4, O::kShown));
  return card;
}

TEST(ResultCard, Text) {
  CardTime dated{2027, 1, 2, 9, 5, 7};
  EXPECT_EQ(ResultCardText(TwoProblems(true), dated),
            "芳香族化合物　練習の記録\n"
            "日時　2027年1月2日 09:05:07\n"
            "得点　4点／100点\n"
            "第1問　フタル酸　4点　1回まちがえた後に正解　ヒント使用\n"
            "第2問　ア\"ニ\\リン　0点　答を表示（HELP）\n");
  // Without a date the line's label changes from 日時 to 時刻 and only the time is printed. The card
  // is unfinished too, which adds the closing line with the course size, 20, and the number of
  // problems kept, 2.
  CardTime undated{std::nullopt, std::nullopt, std::nullopt, 23, 59, 0};
  EXPECT_EQ(ResultCardText(TwoProblems(false), undated),
            "芳香族化合物　練習の記録\n"
            "時刻　23:59:00\n"
            "得点　4点／100点\n"
            "第1問　フタル酸　4点　1回まちがえた後に正解　ヒント使用\n"
            "第2問　ア\"ニ\\リン　0点　答を表示（HELP）\n"
            "（全20問のうち2問で終了）\n");
}

TEST(ResultCard, Json) {
  // Month and day are padded to two digits here, unlike in the text, and hint_used is true for the
  // problem with one hint and false for the one with none.
  EXPECT_EQ(
      ResultCardJson(TwoProblems(true), CardTime{2027, 1, 2, 9, 5, 7}),
      "{\n"
      "  \"date\": \"2027-01-02\",\n"
      "  \"time\": \"09:05:07\",\n"
      "  \"score\": 4,\n"
      "  \"full_score\": 100,\n"
      "  \"course_size\": 20,\n"
      "  \"finished\": true,\n"
      "  \"problems\": [\n"
      "    {\"number\": 1, \"compound\": \"フタル酸\", \"points\": 4, \"outcome\": \"right\", "
      "\"wrong_gradings\": 1, \"hints\": 1, \"hint_used\": true},\n"
      "    {\"number\": 2, \"compound\": \"ア\\\"ニ\\\\リン\", \"points\": 0, \"outcome\": "
      "\"shown\", \"wrong_gradings\": 0, \"hints\": 0, \"hint_used\": false}\n"
      "  ]\n"
      "}\n");
  // A card that took no record still gives a complete object: a missing date becomes null and the
  // empty list stays on one line.
  EXPECT_EQ(
      ResultCardJson(ResultCard(), CardTime{std::nullopt, std::nullopt, std::nullopt, 1, 2, 3}),
      "{\n  \"date\": null,\n  \"time\": \"01:02:03\",\n  \"score\": 0,\n"
      "  \"full_score\": 0,\n  \"course_size\": 0,\n  \"finished\": false,\n"
      "  \"problems\": []\n}\n");
}

}  // namespace
}  // namespace aromatics
