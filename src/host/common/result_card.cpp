// The result card: kept from the records told, written as text and as JSON.
#include "host/common/result_card.h"

#include <cstdio>
#include <ctime>
#include <utility>

namespace aromatics {
namespace {

// Folds successive screen records into one card per course and renders that card on request.
// ResultCard::Take does the collecting: it adds a result when the problem number changes,
// overwrites the last result while the number stays the same, and reports the course's end once.
// ResultCardLines breaks the card into parts that ResultCardText joins, while ResultCardJson reads
// the card directly, so a new field has to be added on both paths. The caller passes the time in,
// so rendering reads no clock.
bool ShowsProblem(Scene scene) {
  return scene == Scene::kExercise || scene == Scene::kExplanation || scene == Scene::kProblemEnd ||
         scene == Scene::kCourseEnd || scene == Scene::kEnded;
}

std::string Number(int n) {
  return std::to_string(n);
}

std::string TwoDigits(int n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", n);
  return buffer;
}

std::string TimeOfDay(const CardTime& time) {
  return TwoDigits(time.hours) + ":" + TwoDigits(time.minutes) + ":" + TwoDigits(time.seconds);
}

// Tests that the three optionals are set, not that their values are non-zero. Callers dereference
// them only after this returns true.
bool HasDate(const CardTime& time) {
  return time.year && time.month && time.day;
}

// A JSON string: quotes, backslashes and control characters escaped, UTF-8 as it is.
std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the control
    // character test below.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", byte);
      out += buffer;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

const char* OutcomeName(ProblemOutcome outcome) {
  switch (outcome) {
    case ProblemOutcome::kSolved:
      return "right";
    case ProblemOutcome::kShown:
      return "shown";
    case ProblemOutcome::kOpen:
      break;
  }
  return "open";
}

}  // namespace

bool ResultCard::Take(const ScreenMeaning& meaning) {
  if (meaning.scene == Scene::kOpening || meaning.scene == Scene::kTitle) {
    // Back at the opening: a course done before is over; the next one starts afresh.
    if (!problems_.empty()) *this = ResultCard();
    return false;
  }
  // A record without a course size keeps the last known one, and with it the full score.
  if (meaning.course_size > 0) course_size_ = meaning.course_size;
  if (ShowsProblem(meaning.scene)) score_ = meaning.score;
  const ProblemRecord& p = meaning.problem;
  if (p.number > 0 && ShowsProblem(meaning.scene)) {
    // Only the last entry is compared: numbers 3, 3, 4 give two entries, the second record
    // updating the first entry.
    if (problems_.empty() || problems_.back().number != p.number) problems_.emplace_back();
    // The counts are copied from the record, not added up, so taking the same record twice changes
    // nothing.
    problems_.back() = {p.number, p.compound, p.points, p.wrong_gradings, p.hints, p.outcome};
  }
  // Later records of the same course end still update the fields above but return false.
  if (meaning.scene == Scene::kCourseEnd && !finished_) {
    finished_ = true;
    return true;
  }
  return false;
}

std::string OutcomeText(const ProblemResult& result) {
  switch (result.outcome) {
    case ProblemOutcome::kSolved:
      if (result.wrong_gradings == 0) return "1回目で正解";
      return Number(result.wrong_gradings) + "回まちがえた後に正解";
    case ProblemOutcome::kShown:
      if (result.wrong_gradings == 0) return "答を表示（HELP）";
      return Number(result.wrong_gradings) + "回まちがえた後に答を表示（HELP）";
    case ProblemOutcome::kOpen:
      break;
  }
  return "解答中";
}

CardTime LocalCardTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 0 become 2026 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::vector<ResultCardLine> ResultCardLines(const ResultCard& card, const CardTime& time) {
  using Kind = ResultCardLine::Kind;
  std::vector<ResultCardLine> lines;
  lines.push_back({Kind::kHeading, {"芳香族化合物　練習の記録"}});
  if (HasDate(time)) {
    lines.push_back({Kind::kTime,
                     {"日時", Number(*time.year) + "年" + Number(*time.month) + "月" +
                                  Number(*time.day) + "日 " + TimeOfDay(time)}});
  } else {
    lines.push_back({Kind::kTime, {"時刻", TimeOfDay(time)}});
  }
  lines.push_back(
      {Kind::kScore, {"得点", Number(card.score()) + "点／" + Number(card.full_score()) + "点"}});
  for (const ProblemResult& p : card.problems()) {
    ResultCardLine line{
        Kind::kProblem,
        {"第" + Number(p.number) + "問", p.compound, Number(p.points) + "点", OutcomeText(p)}};
    // A problem line has four parts, or five when a hint was used.
    if (p.hints > 0) line.parts.emplace_back("ヒント使用");
    lines.push_back(std::move(line));
  }
  // The count includes a problem still open: leaving during the third of 20 gives 3.
  if (!card.finished()) {
    lines.push_back({Kind::kNote,
                     {"（全" + Number(card.course_size()) + "問のうち" +
                      Number(static_cast<int>(card.problems().size())) + "問で終了）"}});
  }
  return lines;
}

std::string ResultCardText(const ResultCard& card, const CardTime& time) {
  std::string out;
  for (const ResultCardLine& line : ResultCardLines(card, time)) {
    for (size_t i = 0; i < line.parts.size(); ++i) {
      if (i > 0) out += "　";
      out += line.parts[i];
    }
    out += "\n";
  }
  return out;
}

std::string ResultCardJson(const ResultCard& card, const CardTime& time) {
  std::string out = "{\n";
  if (HasDate(time)) {
    // Month and day are padded here, unlike in the text card: 2026-01-05.
    out += "  \"date\": \"" + Number(*time.year) + "-" + TwoDigits(*time.month) + "-" +
           TwoDigits(*time.day) + "\",\n";
  } else {
    out += "  \"date\": null,\n";
  }
  out += "  \"time\": \"" + TimeOfDay(time) + "\",\n";
  out += "  \"score\": " + Number(card.score()) + ",\n";
  out += "  \"full_score\": " + Number(card.full_score()) + ",\n";
  out += "  \"course_size\": " + Number(card.course_size()) + ",\n";
  out += std::string("  \"finished\": ") + (card.finished() ? "true" : "false") + ",\n";
  out += "  \"problems\": [";
  bool first = true;
  for (const ProblemResult& p : card.problems()) {
    // The comma goes before each entry but the first, since JSON allows none after the last.
    out += first ? "\n" : ",\n";
    first = false;
    out += "    {\"number\": " + Number(p.number) + ", \"compound\": " + JsonString(p.compound) +
           ", \"points\": " + Number(p.points) + ", \"outcome\": \"" + OutcomeName(p.outcome) +
           "\", \"wrong_gradings\": " + Number(p.wrong_gradings) +
           ", \"hints\": " + Number(p.hints) +
           ", \"hint_used\": " + (p.hints > 0 ? "true" : "false") + "}";
  }
  // With no problems the bracket closes on the same line, giving [].
  out += first ? "]\n" : "\n  ]\n";
  out += "}\n";
  return out;
}

}  // namespace aromatics
