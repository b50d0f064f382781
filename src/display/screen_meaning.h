// What the screen means, in the program's own texts: the record the drawing layers keep up to date
// and the machine hands to its host (Host::DescribeScreen).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace aromatics {

// Which screen is on view.
enum class Scene : uint8_t {
  kNone,         // nothing described yet
  kOpening,      // start-up and the flipping rings
  kTitle,        // the title builds up, then waits for SPACE
  kPreparing,    // the notice while a problem is chosen
  kExercise,     // a problem: the ring, the menu bar, the legend
  kExplanation,  // the compound's explanation in place of the legend
  kProblemEnd,   // the RETURN prompt after a problem
  kCourseEnd,    // every compound asked: the end of the practice and its question
  kEnded,        // the program has ended; the screen is the platform's blank one
};

// What the message line (row 23) says, by the highlight the program gives it: yellow questions,
// white instructions and the hint, green the RETURN prompt, red a wrong answer, blinking cyan a
// correct one, magenta the quit question and the end of the practice, blinking green the title's
// prompt.
enum class MessageKind : uint8_t {
  kNone,  // the line is blank
  kQuestion,
  kInstruction,
  kReturnPrompt,
  kWrong,
  kCorrect,
  kQuitQuestion,
  kEndOfPractice,
  kTitlePrompt,
};

// One box of the exercise screen's menu bar, as drawn: what it does and the key that does it.
struct MenuItem {
  std::string action;  // the box's first line ("ヒント")
  std::string key;     // its second line ("スペ－ス")
  bool operator==(const MenuItem&) const = default;
};

// What stands at a ring position: substituent 0 is hydrogen, drawn as nothing.
struct PlacedSubstituent {
  int number = 0;
  std::string formula;  // as written beside the ring (the bond on its left or right side)
  std::string name;     // the substituent's name from the legend
  bool operator==(const PlacedSubstituent&) const = default;
};

// One row of the legend panel.
struct LegendEntry {
  std::string number;   // the substituent number as drawn (full-width digit)
  std::string formula;  // its formula
  std::string name;     // its name
  bool operator==(const LegendEntry&) const = default;
};

// How the current problem went so far.
enum class ProblemOutcome : uint8_t {
  kOpen,    // still being answered
  kSolved,  // graded right
  kShown,   // given up with HELP: the answer was shown
};

// What happened to the problem of this screen: enough for a host to keep a result card.
struct ProblemRecord {
  int number = 0;          // the problem number of the run, 1.. (0: no problem yet)
  std::string compound;    // the compound's name
  int points = 0;          // points the problem gained (its grading raised the score by this)
  int wrong_gradings = 0;  // gradings that found the answer wrong
  int hints = 0;           // the hint's penalty taken: hints shown, at most 5
  ProblemOutcome outcome = ProblemOutcome::kOpen;
  bool operator==(const ProblemRecord&) const = default;
};

// The record. Fields that the scene does not show are empty. Every text is one the program
// draws, character for character (blanks included).
struct ScreenMeaning {
  Scene scene = Scene::kNone;
  // Title: the ring's name and formula, then the introduction's lines once typed. Preparing:
  // the notice.
  std::vector<std::string> texts;

  // The exercise screen (also under the explanation and at the end of a problem or course).
  std::string heading;         // the question header, "【第１問】 ｏ－キシレン"
  int problem_number = 0;      // its number
  std::string compound;        // its compound's name
  std::string score_heading;   // the score box's first line
  std::string score_text;      // its second line, "５点"
  int score = 0;               // the score of the run, 0..100
  std::vector<MenuItem> menu;  // the menu bar's boxes, left to right
  std::array<PlacedSubstituent, 6> ring;    // positions 1..6 (1 at the top, then clockwise)
  int cursor = 0;                           // the position the cursor is on, 0 when none shows
  std::vector<std::string> legend_heading;  // the legend's column headings
  std::vector<LegendEntry> legend;          // its rows, substituents 1..9
  // The hint's panel while it shows: its first line and the molecular formula.
  std::string hint_heading;
  std::string hint_formula;
  // The explanation's lines with their blanks, and its answers once shown.
  std::vector<std::string> explanation;
  std::vector<std::string> explanation_answers;

  // The message line; the quit question is the message of kind kQuitQuestion.
  std::string message;
  MessageKind message_kind = MessageKind::kNone;

  // The problem under way or just finished, and the course's number of problems.
  ProblemRecord problem;
  int course_size = 0;

  bool operator==(const ScreenMeaning&) const = default;
};

}  // namespace aromatics
