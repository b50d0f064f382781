// The program's own idioms used everywhere: HighlightCells, AwaitKey, ClearMessageLine, key rows.
#pragma once

#include <string>

#include "display/machine.h"
#include "state/state.h"

namespace aromatics {

// n = KKX1 cells of row KKX2 from column KKX3 get the attribute KKK1 × 16 + KKK2.
void HighlightCells(const HighlightArgs& args, Machine& m);
// Sets the five arguments, then highlights.
void HighlightCells(HighlightArgs& args, Machine& m, float n, float row, float column, float hi,
                    float lo);
// Polls until a character arrives; returns it.
std::string AwaitKey(Machine& m);
// Row 23, columns 0..69 blank in the current text colour; the cursor ends at (0, 24).
void ClearMessageLine(Machine& m);

// Answer sets of the yes/no questions (the Y and N keys with and without the カナ lock).
bool IsYesKey(const std::string& key);
bool IsNoKey(const std::string& key);

// Held-key tests: a whole key row compared with fixed values.
namespace held {
bool Right(Machine& m);   // row 8 = 0xFB or 0xDB
bool Up(Machine& m);      // row 8 = 0xFD or 0xDD
bool Del(Machine& m);     // row 8 = 0xF7 or 0xD7
bool Left(Machine& m);    // row 10 = 0xFB or 0x7B
bool Down(Machine& m);    // row 10 = 0xFD or 0x7D
bool Help(Machine& m);    // row 10 = 0xF7 or 0x77
bool Space(Machine& m);   // row 9 = 0xBF
bool Esc(Machine& m);     // row 9 = 0x7F
bool Return(Machine& m);  // row 1 = 0x7F
}  // namespace held

}  // namespace aromatics
