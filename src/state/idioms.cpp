// The program's idioms: HighlightCells, AwaitKey, the message line, answer keys, held-key tests.
#include "state/idioms.h"

#include "display/text.h"

namespace aromatics {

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
  m.PutText(std::string(70, ' '), true);
}

void ShowMessage(HighlightArgs& highlight, Machine& m, const MessagePlace& place,
                 std::initializer_list<std::string_view> text) {
  if (place.clear_first) ClearMessageLine(m);
  m.SetTextCursor(place.column, kMessageRow);
  m.SetTextColor(7);
  size_t left = text.size();
  for (std::string_view part : text) m.PutText(part, --left == 0);
  const float first = place.highlight_column < 0 ? place.column : place.highlight_column;
  HighlightCells(highlight, m, place.width, kMessageRow, first, place.hi, place.lo);
}

bool IsYesKey(const std::string& key) {
  return key == "Y" || key == "y" || key == "ﾝ";
}
bool IsNoKey(const std::string& key) {
  return key == "N" || key == "n" || key == "ﾐ";
}

namespace held {
bool Right(Machine& m) {
  const int r = m.KeyRowState(8);
  return r == 0xFB || r == 0xDB;
}
bool Up(Machine& m) {
  const int r = m.KeyRowState(8);
  return r == 0xFD || r == 0xDD;
}
bool Del(Machine& m) {
  const int r = m.KeyRowState(8);
  return r == 0xF7 || r == 0xD7;
}
bool Left(Machine& m) {
  const int r = m.KeyRowState(10);
  return r == 0xFB || r == 0x7B;
}
bool Down(Machine& m) {
  const int r = m.KeyRowState(10);
  return r == 0xFD || r == 0x7D;
}
bool Help(Machine& m) {
  const int r = m.KeyRowState(10);
  return r == 0xF7 || r == 0x77;
}
bool Space(Machine& m) {
  return m.KeyRowState(9) == 0xBF;
}
bool Esc(Machine& m) {
  return m.KeyRowState(9) == 0x7F;
}
bool Return(Machine& m) {
  return m.KeyRowState(1) == 0x7F;
}
}  // namespace held

}  // namespace aromatics
