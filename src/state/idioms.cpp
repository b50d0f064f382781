// The program's idioms: HighlightCells, AwaitKey, the message line, answer keys, held-key tests.
#include "state/idioms.h"

#include <optional>

#include "display/text.h"

namespace aromatics {

// Paints attributes over text cells, prints messages on one fixed row, and turns key input into
// answers or held-key tests. ShowMessage ties the display part together: it clears the row,
// prints, highlights through HighlightCells, then records text and kind in the machine's screen
// meaning. HighlightArgs belongs to the caller and keeps the last values passed. AwaitKey delivers
// key text, which AnswerPosition looks up in a set, while the held tests read the key rows
// directly through Alone.
void HighlightCells(const HighlightArgs& args, Machine& m) {
  const int n = RoundToInt(args.KKX1);
  const float attribute = static_cast<float>(RoundToInt(args.KKK1) * 16 + RoundToInt(args.KKK2));
  for (int i = 0; i < n; ++i) {
    m.SetCellAttribute(args.KKX3 + static_cast<float>(i), args.KKX2, attribute);
  }
}

void HighlightCells(HighlightArgs& args, Machine& m, float n, float row, float column, float hi,
                    float lo) {
  args.KKX1 = n;
  args.KKX2 = row;
  args.KKX3 = column;
  args.KKK1 = hi;
  args.KKK2 = lo;
  HighlightCells(args, m);
}

std::string AwaitKey(Machine& m) {
  for (;;) {
    std::string key = m.PollKey();
    if (!key.empty()) return key;
  }
}

void ClearMessageLine(Machine& m) {
  m.SetTextCursor(0, kMessageRow);
  // Printing blanks also gives these cells the current text attribute, so an old highlight goes
  // with the old text.
  m.PutText(std::string(kMessageLineColumns, ' '), true);
  ScreenMeaning& meaning = m.EditMeaning();
  meaning.message.clear();
  meaning.message_kind = MessageKind::kNone;
}

MessageKind MessageKindOf(float hi, float lo) {
  // Both halves count: 8 and 5 give 0x85, a return prompt, while 8 and 7 give 0x87, a title
  // prompt.
  switch (RoundToInt(hi) * 16 + RoundToInt(lo)) {
    case 0xC5:
      return MessageKind::kQuestion;
    case 0xE5:
      return MessageKind::kInstruction;
    case 0x85:
      return MessageKind::kReturnPrompt;
    case 0x45:
      return MessageKind::kWrong;
    case 0xA7:
      return MessageKind::kCorrect;
    case 0x65:
      return MessageKind::kEndOfPractice;
    case 0x87:
      return MessageKind::kTitlePrompt;
    default:
      return MessageKind::kNone;
  }
}

void ShowMessage(HighlightArgs& highlight, Machine& m, const MessagePlace& place,
                 std::initializer_list<std::string_view> text) {
  if (place.clear_first) ClearMessageLine(m);
  m.SetTextCursor(place.column, kMessageRow);
  m.SetTextColor(7);
  size_t left = text.size();
  // Only the last part ends the line: with three parts, left falls to 2, 1, then 0.
  for (std::string_view part : text) m.PutText(part, --left == 0);
  const float first = place.highlight_column < 0 ? place.column : place.highlight_column;
  // Must follow the printing, which resets the attribute of each cell it writes.
  HighlightCells(highlight, m, place.width, kMessageRow, first, place.hi, place.lo);
  ScreenMeaning& meaning = m.EditMeaning();
  // Replaces the recorded message even when clear_first is false and older text stays on the row.
  meaning.message.clear();
  for (std::string_view part : text) meaning.message += part;
  meaning.message_kind =
      place.kind != MessageKind::kNone ? place.kind : MessageKindOf(place.hi, place.lo);
}

float AnswerPosition(const std::string& key, std::string_view set) {
  const int n = CharCount(set);
  // Positions start at 1 so that 0 can mean absent: "y" in "Yyﾝ" gives 2.
  for (int i = 1; i <= n; ++i) {
    if (CharAt(set, i) == key) return static_cast<float>(i);
  }
  return 0;
}

bool IsYesKey(const std::string& key) {
  return AnswerPosition(key, kYesKeys) > 0;
}
bool IsNoKey(const std::string& key) {
  return AnswerPosition(key, kNoKeys) > 0;
}

namespace held {
namespace {

// True when `key` is the only key held in its row: the row reads all ones but the key's bit.
// `lock` (in the same row) may be engaged as well.
bool Alone(Machine& m, Pc98Key key, std::optional<Pc98Key> lock = std::nullopt) {
  const int row = m.KeyRowState(KeyRow(key));
  // A held key reads as 0, so bit 2 alone gives 0xFB; with a lock on bit 5, 0xDB passes too.
  const int alone = 0xFF & ~(1 << KeyBit(key));
  return row == alone || (lock && row == (alone & ~(1 << KeyBit(*lock))));
}

}  // namespace

bool Right(Machine& m) {
  return Alone(m, Pc98Key::Right, kCursorRowLock);
}
bool Up(Machine& m) {
  return Alone(m, Pc98Key::Up, kCursorRowLock);
}
bool Del(Machine& m) {
  return Alone(m, Pc98Key::Del, kCursorRowLock);
}
bool Left(Machine& m) {
  return Alone(m, Pc98Key::Left, kHelpRowLock);
}
bool Down(Machine& m) {
  return Alone(m, Pc98Key::Down, kHelpRowLock);
}
bool Help(Machine& m) {
  return Alone(m, Pc98Key::Help, kHelpRowLock);
}
bool Space(Machine& m) {
  return Alone(m, Pc98Key::Space);
}
bool Esc(Machine& m) {
  return Alone(m, Pc98Key::Esc);
}
bool Return(Machine& m) {
  return Alone(m, Pc98Key::Return);
}
}  // namespace held

}  // namespace aromatics
