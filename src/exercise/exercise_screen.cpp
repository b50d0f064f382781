// The exercise screen: frame, menu bar, score field, question header, ring and legend panel.
#include <iterator>

#include "exercise/exercise.h"
#include "exercise/exercise_internal.h"
#include "state/idioms.h"
#include "state/layout.h"

namespace aromatics {

namespace {

// Draws a new problem's screen and, beside each text it draws, stores the same words in the
// machine's ScreenMeaning, so picture and record stay in step. DrawExerciseScreen clears both,
// draws the ring while no page is shown, then adds the menu bar, score, question header and legend
// from the tables here and the course content, ending with the cursor on position 1. ShowScore
// redraws just the score and is called again when an answer is graded right.
struct MenuBox {
  float x1, x2;  // outline from (x1, 16) to (x2, 48)
  float colour;
  float label_column;
  const char* label;
  float key_column;
  const char* key_name;
  float highlight_column;
  float hi;
};

// Outlines are in pixels, columns are 8 pixels wide: each x1 lies one pixel left of the highlight
// column, as 79 does for column 10 (x 80).
constexpr MenuBox kMenuBar[] = {
    {7, 71, 7, 2, "移  動", 1, "→↓←↑", 1, 10},
    {79, 143, 7, 11, "入　力", 10, " 基番号 ", 10, 10},
    {151, 215, 7, 20, "削　除", 20, "ＤＥＬ", 19, 10},
    {223, 287, 7, 29, "ヒント", 28, "スペ－ス", 28, 10},
    {295, 359, 7, 38, "  答  ", 37, "ＨＥＬＰ", 37, 10},
    {367, 431, 7, 47, "採　点", 47, "ＥＳＣ", 46, 10},
    {479, 543, 6, 60, "練習終了", 61, "ｆ・１", 60, 6},
};
// Must stay the last box: the loop switches to colour 6 here and does not itself switch back.
constexpr size_t kQuitBox = 6;

// Texts drawn once and also told in the screen's meaning.
constexpr const char* kScoreHeading = "得　  点";
constexpr const char* kScoreUnit = "点";
constexpr const char* kHeaderOpening = "【第";
constexpr const char* kHeaderClosing = "問】 ";
struct LegendHeading {
  float column;
  const char* text;
};
constexpr LegendHeading kLegendHeadings[] = {
    {45, "基番号"}, {52, "官　能　基"}, {66, "名　　　称"}};

}  // namespace

void ShowScore(State& s, Machine& m) {
  ExerciseState& e = s.exercise;
  e.T_S = NumberText(s.flow.TOKUTEN);
  // L is the digit count without the sign blank. For 15 the text is " 15", L is 2 and Mid starts
  // at character 2; full-width digits then begin at column 72 and end right before the unit at 76.
  // A score of 100 begins at 70.
  e.L = static_cast<float>(CharCount(e.T_S) - 1);
  e.T_S = Mid(e.T_S, CharCount(e.T_S) - RoundToInt(e.L) + 1, RoundToInt(e.L));
  m.SetTextCursor(76 - 2 * e.L, 2);
  m.SetTextColor(0);
  m.PutText(ToFullWidth(e.T_S));
  m.SetTextCursor(76, 2);
  m.PutText(kScoreUnit);
  m.SetTextColor(7);
  HighlightCells(s.highlight, m, 8, 2, 70, 14, 5);
  ScreenMeaning& meaning = m.EditMeaning();
  meaning.score_text = ToFullWidth(e.T_S) + kScoreUnit;
  meaning.score = RoundToInt(s.flow.TOKUTEN);
}

void DrawExerciseScreen(State& s, Machine& m) {
  ExerciseState& e = s.exercise;
  RingState& r = s.ring;

  m.ClearScreen(ClearMode::kTextAndGraphics);
  // A new problem's screen: what happened to the problem starts here too.
  {
    ScreenMeaning& meaning = m.EditMeaning();
    const int course_size = RoundToInt(s.content.MMAX);
    // The menu and legend lists are appended to below, so without this reset a second problem
    // would list 14 menu boxes.
    meaning = ScreenMeaning();
    meaning.scene = Scene::kExercise;
    meaning.course_size = course_size;
    meaning.problem.number = RoundToInt(s.flow.IMON);
    meaning.problem.compound = s.content.NAM[exercise_detail::Index(s.flow.MNO)];
  }

  // The exercise ring, drawn while no page is shown, then the normal state: page 0 active and
  // shown.
  SetRingSize(s, kExerciseRing);
  RingGeometry(s, 1);
  m.SetScreen(screen::kMode640x400, 2, 0, screen::kShowNothing);
  r.CCC = 6;
  r.DP = 1;
  DrawRing(s, m);
  SetNormalScreen(m);

  DrawBox(m, kWholeGraphicsPlane, 7);
  m.SetTextColor(7);

  for (size_t b = 0; b < std::size(kMenuBar); ++b) {
    const MenuBox& box = kMenuBar[b];
    m.DrawLine(box.x1, 16, box.x2, 48, box.colour, LineKind::kBox);
    if (b == kQuitBox) m.SetTextColor(6);
    m.SetTextCursor(box.label_column, 1);
    m.PutText(box.label);
    m.SetTextCursor(box.key_column, 2);
    m.PutText(box.key_name);
    HighlightCells(s.highlight, m, 8, 2, box.highlight_column, box.hi, 5);
    m.EditMeaning().menu.push_back({box.label, box.key_name});
  }

  // The problem number in full-width digits, without the sign blank.
  e.IM = NumberText(s.flow.IMON);
  e.NF = static_cast<float>(CharCount(e.IM));
  e.IM = ToFullWidth(Mid(e.IM, 2, RoundToInt(e.NF) - 1));

  m.DrawLine(559, 16, 623, 48, 6, LineKind::kBox);
  m.SetTextCursor(70, 1);
  m.SetTextColor(4);
  m.PutText(kScoreHeading);
  m.EditMeaning().score_heading = kScoreHeading;
  ShowScore(s, m);

  const std::string& name = s.content.NAM[exercise_detail::Index(s.flow.MNO)];
  m.SetTextCursor(1, 4);
  m.SetTextColor(6);
  m.PutText(kHeaderOpening, false);
  m.PutText(e.IM, false);
  m.PutText(kHeaderClosing, false);
  m.SetTextColor(7);
  m.PutText(name);
  {
    ScreenMeaning& meaning = m.EditMeaning();
    meaning.heading = kHeaderOpening + e.IM + kHeaderClosing + name;
    meaning.problem_number = RoundToInt(s.flow.IMON);
    meaning.compound = name;
  }

  // Underline length in columns: 9 for the fixed header parts, 2 per wide character of the name
  // and 2 per digit, NF - 1 leaving out the sign blank. Problem 1 with a six-character name gives
  // 12 + 9 + 2 = 23, so the line runs from x 7 to 191.
  e.LL = static_cast<float>(2 * CountWideChars(name) + 9) + 2 * (e.NF - 1);
  e.LX1 = 7;
  e.LX2 = e.LX1 + 8 * e.LL;
  m.DrawLine(e.LX1, 82, e.LX2, 82, 7, LineKind::kLine);

  // Legend panel: ten stacked rows, one per text row 6..15, split into three columns.
  const Box& legend = kLegendPanel;
  e.XX1 = legend.x1;
  e.XX2 = legend.x2;
  for (int i = 1; i <= 10; ++i) {
    e.YY1 = legend.y1 + static_cast<float>(16 * (i - 1));
    e.YY2 = e.YY1 + 16;
    m.DrawLine(e.XX1, e.YY1, e.XX2, e.YY2, 7, LineKind::kBox);
  }
  // The dividers fall just before columns 51 and 64, where the texts at 45, 52 and 64 leave room
  // for them.
  m.DrawLine(407, legend.y1, 407, legend.y2, 7, LineKind::kLine);
  m.DrawLine(511, legend.y1, 511, legend.y2, 7, LineKind::kLine);

  // The heading is printed in the colour still current from the compound name (7).
  for (const LegendHeading& heading : kLegendHeadings) {
    m.SetTextCursor(heading.column, 6);
    m.PutText(heading.text);
    m.EditMeaning().legend_heading.push_back(heading.text);
  }

  for (size_t i = 1; i <= 9; ++i) {
    const float row = static_cast<float>(i) + 6;
    // Unlike the header's number, this keeps the sign blank, widened too, so the digit itself
    // lands on column 47.
    e.BAN = ToFullWidth(NumberText(static_cast<float>(i)));
    m.SetTextCursor(45, row);
    m.SetTextColor(6);
    m.PutText(e.BAN);
    m.SetTextCursor(52, row);
    m.SetTextColor(6);
    m.PutText(s.content.KI[i][1]);
    m.SetTextCursor(64, row);
    m.SetTextColor(5);
    m.PutText(s.content.KNAM[i]);
    m.EditMeaning().legend.push_back({e.BAN, s.content.KI[i][1], s.content.KNAM[i]});
  }

  // DrawCursor looks up the slot tables at KNUM, so both must be set before it.
  SlotGeometry(s);
  e.KNUM = 1;
  DrawCursor(s, m);
}

}  // namespace aromatics
