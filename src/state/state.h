// The program's state: every variable of the program, named as the program names it.
//
// Naming: members carry the program's own names (KOTAE, SEIKAI, TOKUTEN ...). Where one name
// stands for two variables, the number or array keeps the plain name; a text that shares its
// name with a number takes the suffix _S, and a simple number that shares its name with an array
// takes the suffix _V (so KX1 is the stub table and KX1_V the cursor copy). Arrays have the
// declared bounds with index 0 included: a table declared with bound n has indices 0..n.
#pragma once

#include <array>
#include <string>

#include "display/machine.h"

namespace aromatics {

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
  float KKX1 = 0, KKX2 = 0, KKX3 = 0, KKK1 = 0, KKK2 = 0;
};

// Course content: the read position, the substituent and compound tables, the explanation lines.
struct ContentState {
  size_t read_position = 0;  // index of the next CourseData item a read takes
  float MMAX = 0;
  Texts<9> KNAM;
  TextTable<9, 2> KI;
  Numbers<9> LLEN{};
  Texts<30> NAM;
  Texts<30> SIKI;
  NumberTable<30, 6> KAI{};
  float BLEN = 0;
  Texts<20> BUN;
  float KAZ = 0;
  Texts<10> KOTOBA;
};

// Ring parameters, geometry tables (orientation 1..2 × vertex 1..6) and slot tables.
struct RingState {
  float HEN = 0, XCEN = 0, YCEN = 0, PZ = 0, PI = 0, KAKU = 0, DP = 0, CCC = 0;
  NumberTable<2, 6> BX{}, BY{}, X{}, Y{}, NX{}, NY{}, PX{}, PY{};
  Numbers<6> KX1{}, KY1{}, KX2{}, KY2{};
  Numbers<6> MX{}, MY{};
  Numbers<6> WX1{}, WY1{}, WX2{}, WY2{};
  float LLL = 8, WL = 94, WH = 32;
};

// The exercise of one problem: cursor, answer, screen working values, hint and grading.
struct ExerciseState {
  float KNUM = 0;
  Numbers<6> KOTAE{};
  std::string I_S;  // the last key text
  // cursor copy of the stub and box of position KNUM
  float KX1_V = 0, KY1_V = 0, KX2_V = 0, KY2_V = 0;
  float WX1_V = 0, WY1_V = 0, WX2_V = 0, WY2_V = 0;
  float XX = 0, YY = 0, ANS = 0;
  std::string KKII;
  // exercise screen working values
  std::string IM;
  float NF = 0;
  std::string T_S;
  float L = 0, LL = 0, LX1 = 0, LX2 = 0;
  float XX1 = 0, XX2 = 0, YY1 = 0, YY2 = 0;
  std::string BAN;
  // hint
  float GENTEN = 0;
  std::string GE;
  float T1 = 0, T2 = 0;
  // grading
  Numbers<6> DUM{};
  float FR = 0, NNN = 0, IOK = 0;
};

// Problem flow: selection, the answer key, the counters of the run.
struct FlowState {
  float MNO = 0;
  float IMON = 0;
  float TOKUTEN = 0;
  Numbers<30> SUMI{};
  NumberTable<6, 2> SEIKAI{};  // [position 0..6][variant 0..2]
};

// The opening: the two saved ring images and the animation and title values.
struct OpeningState {
  ImageBuffer B1, B2;  // created by CaptureRingImages, once per run
  float WW = 0;
  float REPI = 0;  // also the celebration's repetition counter
  float JIS = 0;
  std::string DAI;
  float LF = 0;
};

// The quit question's own values: never those of the routine it interrupts.
struct QuitState {
  std::string I_S;
  float TTT = 0;
  HighlightArgs highlight;
};

struct State {
  HighlightArgs highlight;
  ContentState content;
  RingState ring;
  ExerciseState exercise;
  FlowState flow;
  OpeningState opening;
  QuitState quit;
};

}  // namespace aromatics
