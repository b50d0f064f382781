// The program's own idioms used everywhere: HighlightCells, AwaitKey, the message line, key rows.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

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

// The message line, row 23: every prompt and notice of the program appears there.
constexpr float kMessageRow = 23;
constexpr size_t kMessageLineColumns = 70;  // its columns 0..69; 70..79 are not part of it
// Row 23, columns 0..69 blank in the current text colour; the cursor ends at (0, 24). The
// screen's meaning has no message any more.
void ClearMessageLine(Machine& m);

// Where a message stands on the message line and how it is highlighted.
struct MessagePlace {
  float column;                 // where the text starts
  float width;                  // how many cells are highlighted
  float hi, lo;                 // the highlight attribute: hi × 16 + lo
  float highlight_column = -1;  // the first highlighted cell; -1 for the text's column
  bool clear_first = true;      // false keeps what the line already shows
  // What the message is, for the screen's meaning; kNone takes it from the highlight's colour,
  // where magenta is the end of the practice (the quit question says it is one).
  MessageKind kind = MessageKind::kNone;
};
// The kind of message a highlight attribute hi × 16 + lo marks.
MessageKind MessageKindOf(float hi, float lo);
// Clears the message line (unless told not to), prints the text from its column in colour 7,
// the parts one after another with a line end after the last, and highlights it. The screen's
// meaning gets the message, its parts joined, and its kind.
void ShowMessage(HighlightArgs& highlight, Machine& m, const MessagePlace& place,
                 std::initializer_list<std::string_view> text);

// Answer sets of the yes/no questions: the Y and N keys with and without SHIFT or the カナ lock.
constexpr std::string_view kYesKeys = "Yyﾝ";
constexpr std::string_view kNoKeys = "Nnﾐ";
// Position of a key text in an answer set (1 for its first character), 0 when absent.
float AnswerPosition(const std::string& key, std::string_view set);
bool IsYesKey(const std::string& key);
bool IsNoKey(const std::string& key);

// Held-key tests: each reads its key's whole row, which must show that key as the only one held.
// Two rows also have a lock, which may be engaged: カナ beside →, ↑ and DEL, CAPS beside ←, ↓
// and HELP. SPACE, ESC and RETURN must be alone in theirs.
namespace held {
constexpr Pc98Key kCursorRowLock = Pc98Key::Kana;  // the lock of row 8
constexpr Pc98Key kHelpRowLock = Pc98Key::Caps;    // the lock of row 10
static_assert(KeyRow(kCursorRowLock) == KeyRow(Pc98Key::Right));
static_assert(KeyRow(kHelpRowLock) == KeyRow(Pc98Key::Help));

bool Right(Machine& m);
bool Up(Machine& m);
bool Del(Machine& m);
bool Left(Machine& m);
bool Down(Machine& m);
bool Help(Machine& m);
bool Space(Machine& m);
bool Esc(Machine& m);
bool Return(Machine& m);
}  // namespace held

}  // namespace aromatics
