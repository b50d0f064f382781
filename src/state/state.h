// The program's state: every variable of the program, named as the program names it.
//
// Naming: members carry the program's own names (KOTAE, SEIKAI, TOKUTEN ...). Where one name
// stands for two variables, the number or array keeps the plain name; a text that shares its
// name with a number takes the suffix _S, and a simple number that shares its name with an array
// takes the suffix _V (so KX1 is the stub table and KX1_V the cursor copy). Arrays have the
// declared bounds with index 0 included: a table declared with bound n has indices 0..n.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "display/machine.h"

namespace aromatics {

class Course;  // the course data a program reads (content/course_reader.h)

template <size_t N>
using Numbers = std::array<float, N + 1>;  // indices 0..N
template <size_t N>
using Texts = std::array<std::string, N + 1>;
template <size_t N, size_t M>
using NumberTable = std::array<std::array<float, M + 1>, N + 1>;  // [0..N][0..M]
template <size_t N, size_t M>
using TextTable = std::array<std::array<std::string, M + 1>, N + 1>;

// The five arguments of HighlightCells, kept between calls.
struct HighlightArgs {
  float KKX1 = 0;  // how many cells are highlighted
  float KKX2 = 0;  // their text row
  float KKX3 = 0;  // the first cell's text column
  float KKK1 = 0;  // high four bits of the attribute: the colour and the vertical-line bit
  float KKK2 = 0;  // low four bits: the shown, blink, reverse and underline bits
};

// Course content: the read position, the substituent and compound tables, the explanation lines.
struct ContentState {
  const Course* course = nullptr;  // the course read; none for the built-in one
  size_t read_position = 0;        // index of the next item of the course a read takes
  float MMAX = 0;                  // highest compound number: the course's compounds
  Texts<9> KNAM;                   // substituent names, by substituent number 0..9
  TextTable<9, 2> KI;              // formula [substituent][1 bond on its left, 2 bond on its right]
  Numbers<9> LLEN{};               // width of each substituent formula in text columns
  Texts<30> NAM;                   // compound names, compounds 1..MMAX in use
  Texts<30> SIKI;                  // molecular formulas of the compounds
  NumberTable<30, 6> KAI{};  // the stored arrangement: substituent number [compound][position]
  float BLEN = 0;            // count of text lines of the explanation record read last
  Texts<20> BUN;             // the explanation's text lines, 1..BLEN
  float KAZ = 0;             // count of answer lines of that record
  Texts<10> KOTOBA;          // the explanation's answer lines, 1..KAZ
};

// Ring parameters, geometry tables (orientation 1..2 × vertex 1..6) and slot tables.
struct RingState {
  float HEN = 0;   // circumradius of the ring in pixels (the edge length)
  float XCEN = 0;  // x of the ring's centre
  float YCEN = 0;  // y of the ring's centre
  float PZ = 0;    // inset of the inner double-bond lines, in pixels along the edges
  float PI = 0;    // the program's pi, 3.1415, set before the first ring is computed
  float KAKU = 0;  // angle divisor of the orientation: 6 (vertex on top) or 3 (flat top)
  float DP = 0;    // orientation DrawRing draws, 1 or 2
  float CCC = 0;   // colour DrawRing draws in
  NumberTable<2, 6> BX{}, BY{};  // unit vector from the centre to each vertex
  NumberTable<2, 6> X{}, Y{};    // vertex coordinates
  NumberTable<2, 6> NX{}, NY{};  // inset direction: along the vertex's edge without a double bond
  NumberTable<2, 6> PX{}, PY{};  // end points of the inner double-bond lines
  Numbers<6> KX1{}, KY1{};       // per position: the bond stub's start, its vertex
  Numbers<6> KX2{}, KY2{};       // per position: the bond stub's outer end
  Numbers<6> MX{}, MY{};         // formula field: column (first, or last for 5 and 6) and row
  Numbers<6> WX1{}, WY1{}, WX2{}, WY2{};  // per position: input box left, top, right, bottom
  float LLL = 8;                          // bond stub length in pixels
  float WL = 94;                          // input box width in pixels
  float WH = 32;                          // input box height in pixels
};

// The exercise of one problem: cursor, answer, screen working values, hint and grading.
struct ExerciseState {
  float KNUM = 0;      // ring position under the cursor, 1..6 (1 top, then clockwise)
  Numbers<6> KOTAE{};  // the learner's answer: substituent number per position, 0 for hydrogen
  std::string I_S;     // the last key text read
  // The cursor copy: stub and box of position KNUM as last drawn, for erasing it.
  float KX1_V = 0, KY1_V = 0, KX2_V = 0, KY2_V = 0;  // the stub's two ends
  float WX1_V = 0, WY1_V = 0, WX2_V = 0, WY2_V = 0;  // the box's corners
  float XX = 0;                                      // text column computed for a formula field
  float YY = 0;                                      // text row computed for a formula field
  float ANS = 0;                                     // the substituent number just entered
  std::string KKII;                                  // the formula text just chosen for printing
  // Working values of the exercise screen.
  std::string IM;          // the problem number IMON in full-width digits, no sign blank
  float NF = 0;            // length of IMON's number text, its sign blank included
  std::string T_S;         // the score's digits, no sign blank
  float L = 0;             // number of digits of the score
  float LL = 0;            // width of the question header in columns
  float LX1 = 0;           // left end of the header's underline
  float LX2 = 0;           // right end of the header's underline
  float XX1 = 0, XX2 = 0;  // left and right of the legend panel's row boxes
  float YY1 = 0, YY2 = 0;  // top and bottom of the legend row box being drawn
  std::string BAN;         // the legend row's substituent number in full-width digits
  // The hint.
  float GENTEN = 0;  // hint penalty of this problem, 0..5
  std::string GE;    // the penalty as one digit
  float T1 = 0;      // seconds field of the clock when the hint appeared
  float T2 = 0;      // seconds field read while waiting, plus 60 once it has wrapped
  // Grading.
  Numbers<6> DUM{};  // the answer turned to the rotation under test
  float FR = 0;      // key variant under test: 1 as stored, 2 mirrored
  float NNN = 0;     // pass of the rotation search, 1..7
  float IOK = 0;     // the grade: 1 when the answer matches, else 0
};

// Problem flow: selection, the answer key, the counters of the run.
struct FlowState {
  float MNO = 0;               // compound of the current problem, 1..MMAX
  float IMON = 0;              // problems started in this run; shown as the problem number
  float TOKUTEN = 0;           // the score of the run, 0..100
  Numbers<30> SUMI{};          // 1 once the compound has been asked in this run
  NumberTable<6, 2> SEIKAI{};  // the answer key [position][1: as stored, 2: mirrored]
};

// The opening: the two saved ring images and the animation and title values.
struct OpeningState {
  ImageBuffer B1;   // the exercise ring with a vertex on top, yellow, captured at start-up
  ImageBuffer B2;   // the exercise ring with a flat top, green, captured at start-up
  float WW = 0;     // pause turns between two page flips of the opening: 1500
  float REPI = 0;   // flip counter of the opening, 1..10; also the celebration's
  float JIS = 0;    // the title code just read, a JIS X 0208 code
  std::string DAI;  // the introduction line being typed
  float LF = 0;     // its number of full-width characters
};

// The quit question's own values: never those of the routine it interrupts.
struct QuitState {
  std::string I_S;          // the key text read by the quit question
  float TTT = 0;            // place of that key in the answer set being tried, 0 when absent
  HighlightArgs highlight;  // the quit question's own highlight arguments
};

// The whole program's state, one object per run.
struct State {
  HighlightArgs highlight;  // the highlight arguments every routine but the quit question uses
  ContentState content;     // course data and tables
  RingState ring;           // ring parameters and geometry
  ExerciseState exercise;   // the current problem's exercise
  FlowState flow;           // selection, answer key and counters
  OpeningState opening;     // ring images and opening values
  QuitState quit;           // the quit question's values
};

}  // namespace aromatics
