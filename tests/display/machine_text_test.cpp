// The text plane: cursor clamping, colours, PutText, clearing and cell attributes, composition.
#include <gtest/gtest.h>

#include "display/font.h"
#include "display/machine.h"
#include "support/fake_host.h"

namespace aromatics {
namespace {

// Tests here lean on the state of a newly built machine, such as the starting attribute 0xE1 and
// blank cells. The host comes first because the machine is constructed with a reference to it.
class MachineText : public ::testing::Test {
 protected:
  testing::FakeHost host;
  Machine m{host};
  Frame frame;
};

TEST_F(MachineText, CursorIsClampedToTheScreen) {
  const struct {
    float column, row;
    int c, r;
  } cases[] = {{100, 30, 79, 24}, {79, 24, 79, 24}, {-3, -1, 0, 0}, {12.5f, 3.4f, 13, 3}};
  for (const auto& c : cases) {
    // Positions are rounded to the nearest cell and limited to columns 0 to 79 and rows 0 to 24:
    // 12.5 becomes 13, 3.4 becomes 3 and 100 becomes 79.
    m.SetTextCursor(c.column, c.row);
    EXPECT_EQ(m.CursorColumn(), c.c);
    EXPECT_EQ(m.CursorRow(), c.r);
  }
}

TEST_F(MachineText, PutTextWritesCellsInTheCurrentAttribute) {
  m.SetTextColor(5);
  m.SetTextCursor(10, 3);
  m.PutText("ＣＨ3", false);
  // The two full-width characters take two cells each and the digit one, so the cursor moves from
  // 10 to 15.
  EXPECT_EQ(m.CursorColumn(), 15);
  EXPECT_EQ(m.CursorRow(), 3);
  EXPECT_EQ(m.CellAt(10, 3).ch, U'Ｃ');
  EXPECT_EQ(m.CellAt(10, 3).part, TextCell::Part::kLeftHalf);
  EXPECT_EQ(m.CellAt(11, 3).part, TextCell::Part::kRightHalf);
  EXPECT_EQ(m.CellAt(14, 3).ch, U'3');
  // The colour sits in the top three bits and bit 0 makes the cell visible: 5 * 32 + 1 is 0xA1.
  for (int c = 10; c < 15; ++c) EXPECT_EQ(m.CellAt(c, 3).attribute, 5 * 32 + 1);
  // With true as the second argument the text ends its line, so the cursor moves to column 0 of
  // the next row.
  m.PutText("x", true);
  EXPECT_EQ(m.CellAt(15, 3).ch, U'x');
  EXPECT_EQ(m.CursorColumn(), 0);
  EXPECT_EQ(m.CursorRow(), 4);
}

TEST_F(MachineText, TextPastTheScreenNeverWritesOutsideThePlane) {
  // Two cells remain on the last row, so the text has to run over the end of the plane. The 500
  // letters after it need more than six rows of 80, and the cursor must still end inside the
  // screen.
  m.SetTextCursor(78, 24);
  m.PutText("ｱｲｳ漢字", true);
  m.PutText(std::string(500, 'z'), true);
  EXPECT_LE(m.CursorRow(), 24);
  EXPECT_LE(m.CursorColumn(), 79);
}

TEST_F(MachineText, HighlightLastsUntilTextIsPrintedOverIt) {
  m.SetTextCursor(0, 5);
  m.PutText("abcdef", true);
  for (int c = 0; c < 6; ++c) m.SetCellAttribute(c, 5, 0xE5);
  m.SetTextCursor(2, 5);
  m.PutText("XY", false);
  // 0xE5 is colour 7, visible and reversed. Printing two characters puts the current attribute
  // 0xE1 into cells 2 and 3, and the four cells around them stay highlighted.
  const uint8_t expected[] = {0xE5, 0xE5, 0xE1, 0xE1, 0xE5, 0xE5};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(m.CellAt(c, 5).attribute, expected[c]) << c;
  EXPECT_EQ(m.CellAt(4, 5).ch, U'e');  // an attribute write keeps the character
}

TEST_F(MachineText, ClearScreenOneRemovesEveryHighlight) {
  m.SetTextColor(3);
  for (int c = 0; c < 80; ++c) m.SetCellAttribute(c, 23, 0x65);
  m.SetTextCursor(40, 10);
  m.ClearScreen(ClearMode::kText);
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      // Cleared cells take the current text colour, 3, and not the default 7; the reverse bit from
      // 0x65 is gone.
      ASSERT_EQ(m.CellAt(c, r).attribute, 3 * 32 + 1);
      ASSERT_EQ(m.CellAt(c, r).ch, U' ');
    }
  }
  EXPECT_EQ(m.CursorColumn(), 0);
  EXPECT_EQ(m.CursorRow(), 0);
}

TEST_F(MachineText, OutOfRangeAttributeWritesAreIgnored) {
  // These three positions are each one step outside the plane of 80 columns and 25 rows.
  m.SetCellAttribute(80, 0, 0xFF);
  m.SetCellAttribute(0, 25, 0xFF);
  m.SetCellAttribute(-1, 3, 0xFF);
  for (int c = 0; c < 80; ++c) EXPECT_EQ(m.CellAt(c, 0).attribute, 0xE1);
}

// The composed pixels of one cell, as '#' for colour c and '.' for anything else.
// The pixels a half-width glyph sets.
int GlyphPixels(char c) {
  const uint8_t* glyph = HalfWidthGlyph(static_cast<char32_t>(c));
  int n = 0;
  for (int row = 0; row < 16; ++row) n += __builtin_popcount(glyph[row]);
  return n;
}

// The composed pixels of one cell, as '#' for colour c and '.' for anything else.
int CountColour(const Frame& f, int column, int row, int colour) {
  // A cell has 8 * 16 = 128 pixels, so a result of 128 means that the cell is filled with that one
  // colour.
  int n = 0;
  for (int y = row * 16; y < row * 16 + 16; ++y) {
    for (int x = column * 8; x < column * 8 + 8; ++x) n += f.At(x, y) == colour;
  }
  return n;
}

TEST_F(MachineText, ComposedCellLooks) {
  // A reversed blank cell is a solid bar; a character in colour 0 under a highlight shows dark
  // on the colour; a hidden cell shows nothing; a plain blank lets the graphics through.
  m.SetScreen(3, 1, 0, 1);
  m.DrawLine(0, 0, 639, 399, 2, LineKind::kFilledBox);
  m.SetTextCursor(0, 0);
  m.SetTextColor(0);
  m.PutText("A", false);
  m.SetCellAttribute(0, 0, 0x65);  // dark A on magenta
  m.SetCellAttribute(1, 0, 0x65);  // blank: solid magenta
  m.SetTextColor(7);
  m.SetTextCursor(2, 0);
  m.PutText("B", false);
  m.SetCellAttribute(2, 0, 0xE0);  // hidden
  m.ComposeFrame(frame, 0);
  const int glyph_pixels = CountColour(frame, 0, 0, 0);
  EXPECT_EQ(glyph_pixels, GlyphPixels('A'));
  EXPECT_EQ(CountColour(frame, 0, 0, 3), 128 - glyph_pixels);
  EXPECT_EQ(CountColour(frame, 1, 0, 3), 128);
  EXPECT_EQ(CountColour(frame, 2, 0, 2), 128);
  EXPECT_EQ(CountColour(frame, 5, 5, 2), 128);
}

TEST_F(MachineText, BlinkingGlyphIsHiddenForTheLastQuarterOfThePeriod) {
  m.SetTextCursor(0, 0);
  m.PutText("W", false);
  m.SetCellAttribute(0, 0, 0xA7);  // cyan, reverse, blinking
  m.ComposeFrame(frame, 0);
  const int shown_dark = CountColour(frame, 0, 0, 0);
  EXPECT_EQ(shown_dark, GlyphPixels('W'));
  m.ComposeFrame(frame, kBlinkPeriodMicros * 3 / 4 - 1);
  EXPECT_EQ(CountColour(frame, 0, 0, 0), shown_dark);
  m.ComposeFrame(frame, kBlinkPeriodMicros * 3 / 4);
  EXPECT_EQ(CountColour(frame, 0, 0, 5), 128);  // only the bar
  m.ComposeFrame(frame, kBlinkPeriodMicros);
  EXPECT_EQ(CountColour(frame, 0, 0, 0), shown_dark);
}

// With steady blinking, every moment of the period shows the blinking glyph as its visible
// phase does, and switching it off brings the hidden quarter back.
TEST_F(MachineText, SteadyBlinkShowsTheVisiblePhaseAtEveryMoment) {
  m.SetTextCursor(0, 0);
  m.PutText("W", false);
  m.SetCellAttribute(0, 0, 0xA7);  // cyan, reverse, blinking
  m.SetCellAttribute(1, 0, 0x87);  // a blinking blank: nothing to hide
  m.DrawLine(0, 0, 639, 399, 2, LineKind::kLine);
  Frame visible, hidden;
  m.ComposeFrame(visible, 0);
  m.ComposeFrame(hidden, kBlinkPeriodMicros * 3 / 4);
  ASSERT_FALSE(visible.pixels == hidden.pixels);
  m.SetSteadyBlink(true);
  for (int64_t at = -kBlinkPeriodMicros; at <= 2 * kBlinkPeriodMicros; at += 53'125) {
    m.ComposeFrame(frame, at);
    EXPECT_TRUE(frame.pixels == visible.pixels) << "at " << at << " µs";
  }
  m.SetSteadyBlink(false);
  m.ComposeFrame(frame, kBlinkPeriodMicros * 3 / 4);
  EXPECT_TRUE(frame.pixels == hidden.pixels);
}

TEST_F(MachineText, FullWidthCharacterSplitsItsGlyphOverTwoCells) {
  const uint8_t* glyph = FullWidthGlyph(U'芳');
  if (glyph == nullptr) GTEST_SKIP() << "font table not generated";
  m.SetTextCursor(4, 2);
  m.PutText("芳", false);
  for (int y = 0; y < 16; ++y) {
    // A full-width glyph has two bytes per line: the even byte belongs to the left cell and the
    // odd one to the right.
    EXPECT_EQ(m.CellAt(4, 2).glyph[y], glyph[y * 2]);
    EXPECT_EQ(m.CellAt(5, 2).glyph[y], glyph[y * 2 + 1]);
  }
}

}  // namespace
}  // namespace aromatics
