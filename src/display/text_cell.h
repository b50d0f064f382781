// The text plane's cells: the plane's size, the attribute byte and one cell's character, glyph and
// attribute.
#pragma once

#include <array>
#include <cstdint>

namespace aromatics {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

// Attribute byte bits.
namespace attr {
constexpr uint8_t kShown = 0x01, kBlink = 0x02, kReverse = 0x04, kUnderline = 0x08,
                  kVerticalLine = 0x10;
constexpr int ColourOf(uint8_t a) {
  return a >> 5;
}
constexpr uint8_t ForColour(int colour) {
  return static_cast<uint8_t>(colour * 32 + 1);
}
}  // namespace attr

// One cell of the text plane. A full-width character fills two cells: the left half and the
// right half each hold the character, their own half of its glyph and their own attribute.
struct TextCell {
  enum class Part : uint8_t { kSingle, kLeftHalf, kRightHalf };
  char32_t ch = U' ';
  uint8_t attribute = attr::ForColour(7);
  Part part = Part::kSingle;
  std::array<uint8_t, kCellHeight> glyph{};  // 8 pixels per row, bit 7 leftmost
};

}  // namespace aromatics
