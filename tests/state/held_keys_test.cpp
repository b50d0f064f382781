// Held-key tests: a key counts only as the single held key of its row, apart from the row's lock.
#include <gtest/gtest.h>

#include <initializer_list>

#include "state/idioms.h"
#include "support/fake_host.h"

namespace aromatics {
namespace {

using K = Pc98Key;

// Each case names a held:: test, the keys that are down, the two locks and the expected answer.
// The table also fixes which keys share a row: SHIFT spoils Right but not Left, and カナ and CAPS
// never spoil a test, even in the key's own row.
TEST(HeldKeys, WholeRowComparison) {
  const struct {
    bool (*test)(Machine&);
    // The list's backing array lives as long as the table only because the struct is an aggregate
    // initialised in place. With a constructor in the struct, the lists would dangle.
    std::initializer_list<K> held;
    bool kana, caps;
    bool passes;
  } cases[] = {
      {held::Right, {K::Right}, false, false, true},
      {held::Right, {K::Right}, true, false, true},  // カナ lock is allowed
      {held::Right, {K::Right, K::Shift}, false, false, false},
      {held::Right, {K::Right, K::Ctrl}, false, false, false},
      {held::Right, {K::Right, K::Grph}, false, false, false},
      {held::Right, {K::Right, K::Up}, false, false, false},
      {held::Right, {K::Right}, false, true, true},  // CAPS is in another row
      {held::Up, {K::Up}, true, false, true},
      {held::Del, {K::Del}, true, false, true},
      {held::Del, {K::Del, K::Shift}, false, false, false},
      {held::Left, {K::Left}, false, true, true},  // CAPS lock is allowed
      {held::Left, {K::Left, K::Tab}, false, false, false},
      {held::Left, {K::Left, K::KeypadMinus}, false, false, false},
      {held::Left, {K::Left, K::Shift}, false, false, true},  // SHIFT is in another row
      {held::Down, {K::Down}, false, true, true},
      {held::Down, {K::Down, K::Copy}, false, false, false},
      {held::Help, {K::Help}, false, false, true},
      {held::Help, {K::Help}, false, true, true},
      {held::Help, {K::Help, K::Left}, false, false, false},
      {held::Help, {K::Help, K::KeypadSlash}, false, false, false},
      {held::Space, {K::Space}, false, false, true},
      {held::Space, {K::Space, K::Esc}, false, false, false},
      {held::Esc, {K::Space, K::Esc}, false, false, false},
      {held::Space, {K::Space, K::Stop}, false, false, false},
      {held::Space, {K::Space, K::F3}, false, false, false},
      {held::Esc, {K::Esc}, false, false, true},
      {held::Esc, {K::Esc, K::F5}, false, false, false},
      {held::Return, {K::Return}, false, false, true},
      {held::Return, {K::Return, K::Keypad8}, false, false, false},
      {held::Return, {K::Return, K::KeypadPeriod}, false, false, false},
      {held::Return, {K::Return}, true, true, true},
      {held::Right, {}, false, false, false},
      {held::Right, {}, true, false, false},  // the lock alone is no key
      {held::Help, {}, false, true, false},
      {held::Space, {}, false, false, false},
  };
  int index = 0;
  for (const auto& c : cases) {
    // A new host and machine for each case, so that no key or lock stays down from the one before.
    testing::FakeHost host;
    Machine m(host);
    m.keyboard().SetLock(K::Kana, c.kana);
    m.keyboard().SetLock(K::Caps, c.caps);
    for (K k : c.held) m.keyboard().Press(k);
    // The index counts from 0 in table order and is the only thing that identifies a failing case.
    EXPECT_EQ(c.test(m), c.passes) << "case " << index;
    ++index;
  }
}

// A key text has to equal one whole member of the set. "Yy" and "" are here because a plain
// substring search in the set would find both. Positions count from 1, so 0 is free to mean "not
// an answer".
TEST(YesNoKeys, AnswerSets) {
  for (const char* k : {"Y", "y", "ﾝ"}) EXPECT_TRUE(IsYesKey(k)) << k;
  for (const char* k : {"N", "n", "ﾐ"}) EXPECT_TRUE(IsNoKey(k)) << k;
  for (const char* k : {"\r", " ", "1", "ﾉ", "Yy", ""}) {
    EXPECT_FALSE(IsYesKey(k)) << k;
    EXPECT_FALSE(IsNoKey(k)) << k;
  }
  // The quit question keeps where in its set the answer stands.
  EXPECT_EQ(AnswerPosition("Y", kYesKeys), 1);
  EXPECT_EQ(AnswerPosition("ﾝ", kYesKeys), 3);
  EXPECT_EQ(AnswerPosition("n", kNoKeys), 2);
  EXPECT_EQ(AnswerPosition("n", kYesKeys), 0);
}

// All 80 columns start with the highlight attribute 0x65, so the 0xE1 expected in columns 0 to 69
// can only come from the clearing. The cursor is left at the start of row 24, as after the quit
// question.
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

// After the machine, the arguments are width, row, column, hi and lo: 32 cells from column 23 on
// row 23 with 6 * 16 + 5 = 0x65, which ends before column 55.
TEST(Highlight, ArgumentsAreKeptAndGiveHiTimesSixteenPlusLo) {
  testing::FakeHost host;
  Machine m(host);
  HighlightArgs args;
  HighlightCells(args, m, 32, 23, 23, 6, 5);
  EXPECT_EQ(args.KKX1, 32);
  EXPECT_EQ(args.KKX3, 23);
  for (int c = 0; c < 80; ++c)
    EXPECT_EQ(m.CellAt(c, 23).attribute, c >= 23 && c < 55 ? 0x65 : 0xE1);
  // Only the row changes; the short call takes width, column and attribute from what the last full
  // call left in args.
  args.KKX2 = 2;
  HighlightCells(args, m);  // the same call again on another row
  EXPECT_EQ(m.CellAt(23, 2).attribute, 0x65);
  HighlightCells(args, m, 8, 2, 70, 14, 5);
  // 14 * 16 + 5 = 229 = 0xE5, so a full call replaces the kept values.
  EXPECT_EQ(m.CellAt(70, 2).attribute, 0xE5);
}

}  // namespace
}  // namespace aromatics
