// Held-key tests: a key counts only as the single held key of its row, apart from the row's lock.
#include <gtest/gtest.h>

#include <initializer_list>

#include "state/idioms.h"
#include "support/fake_host.h"

namespace aromatics {
namespace {

using K = Pc98Key;

enum HeldTest { kRight, kUp, kDel, kLeft, kDown, kHelp, kSpace, kEsc, kReturn };

bool RunHeldTest(HeldTest t, Machine& m) {
  switch (t) {
    case kRight:
      return held::Right(m);
    case kUp:
      return held::Up(m);
    case kDel:
      return held::Del(m);
    case kLeft:
      return held::Left(m);
    case kDown:
      return held::Down(m);
    case kHelp:
      return held::Help(m);
    case kSpace:
      return held::Space(m);
    case kEsc:
      return held::Esc(m);
    case kReturn:
      return held::Return(m);
  }
  return false;
}

TEST(HeldKeys, WholeRowComparison) {
  const struct {
    HeldTest test;
    std::initializer_list<K> held;
    bool kana, caps;
    bool passes;
  } cases[] = {
      {kRight, {K::Right}, false, false, true},
      {kRight, {K::Right}, true, false, true},  // カナ lock is allowed
      {kRight, {K::Right, K::Shift}, false, false, false},
      {kRight, {K::Right, K::Ctrl}, false, false, false},
      {kRight, {K::Right, K::Grph}, false, false, false},
      {kRight, {K::Right, K::Up}, false, false, false},
      {kRight, {K::Right}, false, true, true},  // CAPS is in another row
      {kUp, {K::Up}, true, false, true},
      {kDel, {K::Del}, true, false, true},
      {kDel, {K::Del, K::Shift}, false, false, false},
      {kLeft, {K::Left}, false, true, true},  // CAPS lock is allowed
      {kLeft, {K::Left, K::Tab}, false, false, false},
      {kLeft, {K::Left, K::KeypadMinus}, false, false, false},
      {kLeft, {K::Left, K::Shift}, false, false, true},  // SHIFT is in another row
      {kDown, {K::Down}, false, true, true},
      {kDown, {K::Down, K::Copy}, false, false, false},
      {kHelp, {K::Help}, false, false, true},
      {kHelp, {K::Help}, false, true, true},
      {kHelp, {K::Help, K::Left}, false, false, false},
      {kHelp, {K::Help, K::KeypadSlash}, false, false, false},
      {kSpace, {K::Space}, false, false, true},
      {kSpace, {K::Space, K::Esc}, false, false, false},
      {kEsc, {K::Space, K::Esc}, false, false, false},
      {kSpace, {K::Space, K::Stop}, false, false, false},
      {kSpace, {K::Space, K::F3}, false, false, false},
      {kEsc, {K::Esc}, false, false, true},
      {kEsc, {K::Esc, K::F5}, false, false, false},
      {kReturn, {K::Return}, false, false, true},
      {kReturn, {K::Return, K::Keypad8}, false, false, false},
      {kReturn, {K::Return, K::KeypadPeriod}, false, false, false},
      {kReturn, {K::Return}, true, true, true},
      {kRight, {}, false, false, false},
      {kSpace, {}, false, false, false},
  };
  int index = 0;
  for (const auto& c : cases) {
    testing::FakeHost host;
    Machine m(host);
    m.keyboard().SetLock(K::Kana, c.kana);
    m.keyboard().SetLock(K::Caps, c.caps);
    for (K k : c.held) m.keyboard().Press(k);
    EXPECT_EQ(RunHeldTest(c.test, m), c.passes) << "case " << index;
    ++index;
  }
}

TEST(YesNoKeys, AnswerSets) {
  for (const char* k : {"Y", "y", "ﾝ"}) EXPECT_TRUE(IsYesKey(k)) << k;
  for (const char* k : {"N", "n", "ﾐ"}) EXPECT_TRUE(IsNoKey(k)) << k;
  for (const char* k : {"\r", " ", "1", "ﾉ", "Yy", ""}) {
    EXPECT_FALSE(IsYesKey(k)) << k;
    EXPECT_FALSE(IsNoKey(k)) << k;
  }
}

TEST(MessageLine, ClearMessageLineTouchesColumnsZeroToSixtyNineOnly) {
  testing::FakeHost host;
  Machine m(host);
  for (int c = 0; c < 80; ++c) m.SetCellAttribute(c, 23, 0x65);
  m.SetTextCursor(70, 23);
  m.PutText("abcdefghij", false);
  m.SetTextColor(7);
  ClearMessageLine(m);
  for (int c = 0; c < 70; ++c) {
    EXPECT_EQ(m.CellAt(c, 23).attribute, 0xE1) << c;
    EXPECT_EQ(m.CellAt(c, 23).ch, U' ');
  }
  EXPECT_EQ(m.CellAt(70, 23).ch, U'a');
  EXPECT_EQ(m.CursorColumn(), 0);
  EXPECT_EQ(m.CursorRow(), 24);
}

TEST(Highlight, ArgumentsAreKeptAndGiveHiTimesSixteenPlusLo) {
  testing::FakeHost host;
  Machine m(host);
  HighlightArgs args;
  HighlightCells(args, m, 32, 23, 23, 6, 5);
  EXPECT_EQ(args.KKX1, 32);
  EXPECT_EQ(args.KKX3, 23);
  for (int c = 0; c < 80; ++c)
    EXPECT_EQ(m.CellAt(c, 23).attribute, c >= 23 && c < 55 ? 0x65 : 0xE1);
  args.KKX2 = 2;
  HighlightCells(args, m);  // the same call again on another row
  EXPECT_EQ(m.CellAt(23, 2).attribute, 0x65);
  HighlightCells(args, m, 8, 2, 70, 14, 5);
  EXPECT_EQ(m.CellAt(70, 2).attribute, 0xE5);
}

}  // namespace
}  // namespace aromatics
