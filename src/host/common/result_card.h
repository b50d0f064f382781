// The result card of one course: what happened to each problem, kept from the screen's meaning
// for this run only, as text for the learner and as JSON for tools.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "display/screen_meaning.h"

namespace aromatics {

// One problem of the card.
struct ProblemResult {
  int number = 0;
  std::string compound;
  int points = 0;
  int wrong_gradings = 0;  // before it was solved or shown
  int hints = 0;           // the hint's penalty taken, 0..5; the hint was used when above 0
  ProblemOutcome outcome = ProblemOutcome::kOpen;
  bool operator==(const ProblemResult&) const = default;
};

// When the card is made out: the date where the host knows it, and the time of day.
struct CardTime {
  std::optional<int> year, month, day;
  int hours = 0, minutes = 0, seconds = 0;
};

class ResultCard {
 public:
  // Takes the next record the host is told. A course starts with its first problem; the
  // opening or the title after problems (practise again) starts the card afresh. Returns true
  // when the record ends the course (every compound asked), once per course.
  bool Take(const ScreenMeaning& meaning);

  bool empty() const { return problems_.empty(); }
  // Every compound of the course has been asked and the course has ended.
  bool finished() const { return finished_; }
  int score() const { return score_; }
  // The most the course can give: five points a compound.
  int full_score() const { return 5 * course_size_; }
  int course_size() const { return course_size_; }
  const std::vector<ProblemResult>& problems() const { return problems_; }
  bool operator==(const ResultCard&) const = default;

 private:
  std::vector<ProblemResult> problems_;
  int score_ = 0;
  int course_size_ = 0;
  bool finished_ = false;
};

// How a problem went, in words: "1回目で正解", "2回まちがえた後に正解", "答を表示（HELP）"
// (after n wrong gradings: "2回まちがえた後に答を表示（HELP）"), "解答中" for one left unfinished.
std::string OutcomeText(const ProblemResult& result);

// The local date and time now.
CardTime LocalCardTime();

// One line of the card as text, in its parts, which the text joins with a full-width blank.
struct ResultCardLine {
  enum class Kind : uint8_t {
    kHeading,  // "芳香族化合物　練習の記録"
    kTime,     // "日時", "2026年1月5日 09:00:49" (or "時刻", "09:00:49" without a date)
    kScore,    // "得点", "85点／100点"
    kProblem,  // "第1問", "フタル酸", "4点", "2回まちがえた後に正解" and "ヒント使用" if used
    kNote,     // "（全20問のうち3問で終了）" for a course left before its end
  };
  Kind kind = Kind::kHeading;
  std::vector<std::string> parts;
};

// The card's lines: a heading, the date and time, the score out of the full score, then one
// line per problem; a course left before its end says so.
std::vector<ResultCardLine> ResultCardLines(const ResultCard& card, const CardTime& time);

// The card as text, one line a line ("第1問　フタル酸　4点　2回まちがえた後に正解　ヒント使用").
std::string ResultCardText(const ResultCard& card, const CardTime& time);

// The card as one JSON object: "date" ("YYYY-MM-DD" or null), "time", "score", "full_score",
// "course_size", "finished", and "problems", each with "number", "compound", "points",
// "outcome" ("right" | "shown" | "open"), "wrong_gradings", "hints" and "hint_used".
std::string ResultCardJson(const ResultCard& card, const CardTime& time);

}  // namespace aromatics
