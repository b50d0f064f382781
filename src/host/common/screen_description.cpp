// The screen's meaning as lines to read and as announcements of what changed.
#include "host/common/screen_description.h"

#include <string_view>

#include "display/text.h"

namespace aromatics {
namespace {

// The description's own labels.
constexpr std::string_view kPositionLabel = "位置";
constexpr std::string_view kCursorMark = "（カーソル）";
constexpr std::string_view kSeparator = "：";
constexpr std::string_view kGap = "　";
constexpr std::string_view kHydrogen = "H";

// The blanks that space out the screen's texts, in UTF-8. A text is valid UTF-8, so where one of
// them stands a character begins: the texts are cut and squeezed byte by byte, without decoding.
constexpr std::string_view kBlank = " ";
constexpr std::string_view kWideBlank = "\u3000";

// The length of the blank that `text` starts with at `at`, 0 when none does.
size_t BlankAt(std::string_view text, size_t at) {
  for (std::string_view blank : {kBlank, kWideBlank}) {
    if (text.substr(at, blank.size()) == blank) return blank.size();
  }
  return 0;
}

// A label as drawn, without the blanks that space it out on the screen ("移  動" → "移動").
std::string Squeezed(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    if (const size_t blank = BlankAt(text, at)) {
      at += blank;
    } else {
      out += text[at++];
    }
  }
  return out;
}

// A text without the blanks around it.
std::string Trimmed(std::string_view text) {
  for (size_t blank; (blank = BlankAt(text, 0)) != 0;) text.remove_prefix(blank);
  for (bool cut = true; cut;) {
    cut = false;
    for (std::string_view blank : {kBlank, kWideBlank}) {
      if (text.ends_with(blank)) {
        text.remove_suffix(blank.size());
        cut = true;
      }
    }
  }
  return std::string(text);
}

// The lines' texts without their blanks, the blank lines left out.
std::string Joined(const std::vector<std::string>& lines, std::string_view between) {
  std::string out;
  for (const std::string& line : lines) {
    const std::string text = Trimmed(line);
    if (text.empty()) continue;
    if (!out.empty()) out += between;
    out += text;
  }
  return out;
}

bool ShowsExercise(Scene scene) {
  return scene == Scene::kExercise || scene == Scene::kExplanation || scene == Scene::kProblemEnd ||
         scene == Scene::kCourseEnd;
}

// Scenes in which nothing but the quit question is said.
bool Silent(Scene scene) {
  return scene == Scene::kNone || scene == Scene::kOpening || scene == Scene::kEnded;
}

std::string PositionNumber(int position) {
  return ToFullWidth(std::to_string(position));
}

std::string ScoreLine(const ScreenMeaning& meaning) {
  return Squeezed(meaning.score_heading) + std::string(kSeparator) + meaning.score_text;
}

std::string HintLine(const ScreenMeaning& meaning) {
  return meaning.hint_heading + std::string(kGap) + meaning.hint_formula;
}

}  // namespace

std::string DescribePosition(const ScreenMeaning& meaning, int position) {
  std::string line = std::string(kPositionLabel) + PositionNumber(position);
  if (position == meaning.cursor) line += kCursorMark;
  line += kSeparator;
  if (position < 1 || position > static_cast<int>(meaning.ring.size())) return line;
  const PlacedSubstituent& placed = meaning.ring[static_cast<size_t>(position - 1)];
  if (placed.number == 0) return line + std::string(kHydrogen);
  return line + placed.formula + std::string(kGap) + placed.name;
}

std::vector<std::string> DescribeScreenLines(const ScreenMeaning& meaning) {
  std::vector<std::string> lines;
  auto add = [&lines](std::string line) {
    if (!line.empty()) lines.push_back(std::move(line));
  };
  if (!Silent(meaning.scene)) {
    for (const std::string& text : meaning.texts) add(Trimmed(text));
  }
  if (ShowsExercise(meaning.scene)) {
    // As the screen reads: the menu bar and the score box, the header, the ring, the panels.
    for (const MenuItem& item : meaning.menu) {
      add(Squeezed(item.action) + "（" + Squeezed(item.key) + "）");
    }
    add(ScoreLine(meaning));
    add(meaning.heading);
    for (int p = 1; p <= static_cast<int>(meaning.ring.size()); ++p) {
      add(DescribePosition(meaning, p));
    }
    if (!meaning.legend.empty()) {
      std::string heading;
      for (const std::string& h : meaning.legend_heading) {
        if (!heading.empty()) heading += kGap;
        heading += Squeezed(h);
      }
      add(heading);
    }
    for (const LegendEntry& entry : meaning.legend) {
      add(Trimmed(entry.number) + std::string(kGap) + entry.formula + std::string(kGap) +
          entry.name);
    }
    if (!meaning.hint_formula.empty()) {
      add(meaning.hint_heading);
      add(meaning.hint_formula);
    }
    for (const std::string& line : meaning.explanation) add(Trimmed(line));
    for (const std::string& line : meaning.explanation_answers) add(Trimmed(line));
  }
  if (!Silent(meaning.scene) || meaning.message_kind == MessageKind::kQuitQuestion) {
    add(Trimmed(meaning.message));
  }
  return lines;
}

std::vector<Announcement> ScreenAnnouncer::Next(const ScreenMeaning& meaning) {
  std::vector<Announcement> out;
  const ScreenMeaning& last = last_;
  auto say = [&out](std::string text, bool assertive = false) {
    if (!text.empty()) out.push_back({std::move(text), assertive});
  };
  const bool message_changed =
      meaning.message != last.message || meaning.message_kind != last.message_kind;

  if (Silent(meaning.scene)) {
    if (message_changed && meaning.message_kind == MessageKind::kQuitQuestion) {
      say(Trimmed(meaning.message), true);
    }
    last_ = meaning;
    return out;
  }

  if (meaning.scene == Scene::kPreparing && last.scene != Scene::kPreparing) {
    say(Joined(meaning.texts, kGap));
  }

  const bool exercise = ShowsExercise(meaning.scene);
  const bool same_problem = exercise && ShowsExercise(last.scene) &&
                            meaning.problem_number == last.problem_number &&
                            meaning.heading == last.heading;
  if (exercise && !same_problem) say(meaning.heading);

  bool cursor_told = false;
  if (same_problem) {
    for (int p = 1; p <= static_cast<int>(meaning.ring.size()); ++p) {
      const size_t i = static_cast<size_t>(p - 1);
      if (meaning.ring[i] == last.ring[i]) continue;
      say(DescribePosition(meaning, p));
      cursor_told = cursor_told || p == meaning.cursor;
    }
  }
  if (exercise && meaning.cursor != 0 && (meaning.cursor != last.cursor || !same_problem) &&
      !cursor_told) {
    say(DescribePosition(meaning, meaning.cursor));
  }

  if (exercise && !meaning.explanation.empty() && meaning.explanation != last.explanation) {
    say(Joined(meaning.explanation, kGap));
  }
  if (exercise && !meaning.explanation_answers.empty() &&
      meaning.explanation_answers != last.explanation_answers) {
    say(Joined(meaning.explanation_answers, kGap));
  }

  if (message_changed) {
    say(Trimmed(meaning.message), meaning.message_kind == MessageKind::kQuitQuestion);
  }
  if (exercise && !meaning.hint_formula.empty() &&
      (meaning.hint_formula != last.hint_formula || meaning.hint_heading != last.hint_heading)) {
    say(HintLine(meaning));
  }
  if (same_problem && meaning.score_text != last.score_text) say(ScoreLine(meaning));

  last_ = meaning;
  return out;
}

}  // namespace aromatics
