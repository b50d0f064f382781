// The text plane: console set-up, cursor and colour, putting text, scrolling, cell attributes.
#include <algorithm>
#include <cstring>

#include "display/font.h"
#include "display/machine.h"
#include "display/text.h"

namespace aromatics {

namespace {

// Shown for a character the font does not have: a hollow box, so it cannot go unnoticed.
constexpr std::array<uint8_t, kCellHeight> kMissingGlyph = {
    0x00, 0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00, 0x00, 0x00};

// Text past the last row scrolls the whole screen up by one row.
void ScrollUp(std::array<TextCell, kTextColumns * kTextRows>& text, uint8_t attribute) {
  // The ranges overlap, which is fine for a forward move to an earlier place. Callers report the
  // change with AllTextChanged, as every row has moved.
  std::move(text.begin() + kTextColumns, text.end(), text.begin());
  TextCell blank;
  blank.attribute = attribute;
  std::fill(text.end() - kTextColumns, text.end(), blank);
}

}  // namespace

void Machine::ConfigureConsole() {
  Step();
  // 80 × 25, scroll area the whole screen, no function-key guide line, colour text.
  text_colour_ = 7;
  // No cell changes here, so the compositor is not told; the flag alone makes a present due.
  dirty_ = true;
}

void Machine::SetTextCursor(float column, float row) {
  Step();
  // Positions off the screen are pulled to its edge: column 79.6 rounds to 80 and becomes 79.
  cursor_column_ = std::clamp(RoundToInt(column), 0, kTextColumns - 1);
  cursor_row_ = std::clamp(RoundToInt(row), 0, kTextRows - 1);
}

void Machine::SetTextColor(float colour) {
  Step();
  // Keeps the colour in 0..7, so that ForColour fits a byte (7 gives 225); 9 wraps to 1.
  text_colour_ = RoundToInt(colour) & 7;
}

// The blanks take the current text colour, so a caller that wants another, as Terminate does, sets
// it first. This is no step boundary itself.
void Machine::ClearText() {
  TextCell blank;
  blank.attribute = attr::ForColour(text_colour_);
  text_.fill(blank);
  cursor_column_ = 0;
  cursor_row_ = 0;
  AllTextChanged();
}

// Wrapping is put off: a character in column 79 leaves the cursor at 80, and only the next one
// moves to a new row, scrolling if needed.
void Machine::PutCharacter(char32_t ch) {
  const uint8_t attribute = attr::ForColour(text_colour_);
  const bool half = IsHalfWidth(ch);
  if (!half && cursor_column_ == kTextColumns - 1) {
    cursor_column_ = kTextColumns;  // a full-width character never splits across rows
  }
  if (cursor_column_ >= kTextColumns) {
    cursor_column_ = 0;
    if (++cursor_row_ >= kTextRows) {
      ScrollUp(text_, attribute);
      cursor_row_ = kTextRows - 1;
      AllTextChanged();
    }
  }
  TextCell* cell = &text_[cursor_row_ * kTextColumns + cursor_column_];
  if (half) {
    cell->ch = ch;
    cell->attribute = attribute;
    cell->part = TextCell::Part::kSingle;
    if (ch == U' ') {
      cell->glyph.fill(0);
    } else if (const uint8_t* g = HalfWidthGlyph(ch)) {
      std::memcpy(cell->glyph.data(), g, kCellHeight);
    } else {
      cell->glyph = kMissingGlyph;
    }
    ++cursor_column_;
  } else {
    const uint8_t* g = FullWidthGlyph(ch);
    for (int half_index = 0; half_index < 2; ++half_index) {
      TextCell& c = cell[half_index];
      c.ch = ch;
      c.attribute = attribute;
      c.part = half_index == 0 ? TextCell::Part::kLeftHalf : TextCell::Part::kRightHalf;
      for (int y = 0; y < kCellHeight; ++y) {
        c.glyph[y] = g ? g[y * 2 + half_index] : kMissingGlyph[y];
      }
    }
    cursor_column_ += 2;
  }
  TextRowChanged(cursor_row_);
}

void Machine::PutText(std::string_view text, bool line_end) {
  Step();
  for (char32_t ch : DecodeUtf8(text)) PutCharacter(ch);
  // Settles a wrap still pending, so the cursor is back on the screen on return. With line_end, 80
  // half-width characters from the start of row 3 leave it on row 5.
  if (cursor_column_ >= kTextColumns) {
    cursor_column_ = 0;
    ++cursor_row_;
  }
  if (line_end) {
    cursor_column_ = 0;
    ++cursor_row_;
  }
  if (cursor_row_ >= kTextRows) {
    ScrollUp(text_, attr::ForColour(text_colour_));
    cursor_row_ = kTextRows - 1;
    AllTextChanged();
  }
}

void Machine::SetCellAttribute(float column, float row, float attribute) {
  Step();
  const int c = RoundToInt(column), r = RoundToInt(row);
  // Positions off the screen are ignored here, not clamped as in SetTextCursor. Only the one cell
  // changes, even if it is half of a full-width character.
  if (c < 0 || c >= kTextColumns || r < 0 || r >= kTextRows) return;
  text_[r * kTextColumns + c].attribute = static_cast<uint8_t>(RoundToInt(attribute) & 0xFF);
  TextRowChanged(r);
}

}  // namespace aromatics
