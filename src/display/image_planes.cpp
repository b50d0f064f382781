// Image planes: capturing a rectangle of the active page into a buffer and pasting it back.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "display/machine.h"
#include "display/machine_internal.h"
#include "display/text.h"

namespace aromatics {

using machine_detail::kRowMasks;
using machine_detail::OnScreen;

// Buffer layout: word 0 the width, word 1 the height (the four-byte header), then the three
// bit planes (blue, red, green: bits 0, 1, 2 of the colour), each h rows of ⌈w / 8⌉ bytes,
// bit 7 the leftmost pixel, two bytes to a word with the earlier byte in the low half.
namespace {

// Packs a rectangle of the active page into bit planes and unpacks it again. CaptureImage splits
// each colour number into three plane bits, and PasteImage joins them and combines the result with
// the page by the chosen mode. Both compute the same row and plane sizes from the width and
// height, and both reach the plane bytes through the two helpers, which skip the header words and
// fix the order of bytes in a word. A change to the layout must therefore be made on both sides.
uint8_t BufferByte(const ImageBuffer& buffer, size_t index) {
  const auto word = static_cast<uint16_t>(buffer[2 + index / 2]);
  return static_cast<uint8_t>(index % 2 == 0 ? word & 0xFF : word >> 8);
}

// The other half of the word is kept, since it belongs to a neighbouring byte. Index 5, for
// example, is the high half of word 2 + 5 / 2 = 4.
void SetBufferByte(ImageBuffer& buffer, size_t index, uint8_t value) {
  auto word = static_cast<uint16_t>(buffer[2 + index / 2]);
  word = index % 2 == 0 ? static_cast<uint16_t>((word & 0xFF00) | value)
                        : static_cast<uint16_t>((word & 0x00FF) | (value << 8));
  buffer[2 + index / 2] = static_cast<int16_t>(word);
}

}  // namespace

bool Machine::CaptureImage(float x1, float y1, float x2, float y2, ImageBuffer& buffer) {
  Step();
  const int ax = RoundToInt(x1), ay = RoundToInt(y1), bx = RoundToInt(x2), by = RoundToInt(y2);
  const int left = std::min(ax, bx), top = std::min(ay, by);
  // Both corners belong to the area, so x from 10 to 17 is 8 pixels wide and two equal corners
  // give one pixel.
  const int w = std::abs(bx - ax) + 1, h = std::abs(by - ay) + 1;
  Log(OperationRecord::Kind::kCaptureImage, {left, top, w, h});
  // The buffer holds 16-bit words, hence size × 2 bytes. The test comes before the first write, so
  // a refused capture leaves the buffer as it was.
  if (w > kScreenWidth || h > kScreenHeight || ImageBytesNeeded(w, h) > buffer.size() * 2) {
    return false;
  }
  buffer[0] = static_cast<int16_t>(w);
  buffer[1] = static_cast<int16_t>(h);
  // Rows are padded to whole bytes: an area 10 wide and 4 high has 2 bytes a row and 8 a plane, so
  // its planes begin at bytes 0, 8 and 16.
  const size_t row_bytes = static_cast<size_t>((w + 7) / 8);
  const size_t plane_bytes = row_bytes * static_cast<size_t>(h);
  const GraphicsPage& page = pages_[active_page_];
  // One pass over the area: each pixel read once gives its bit in all three planes.
  for (int y = 0; y < h; ++y) {
    for (size_t b = 0; b < row_bytes; ++b) {
      // Starting from zero makes the padding bits and the pixels off the screen read as colour 0,
      // whatever the buffer held before.
      std::array<uint8_t, 3> bits{};
      for (int k = 0; k < 8; ++k) {
        const int x = static_cast<int>(b) * 8 + k;
        if (x >= w) break;
        const int px = left + x, py = top + y;
        // The area keeps its full size in the header; only the reading of the page is skipped
        // here.
        if (!OnScreen(px, py)) continue;
        const uint8_t colour = page[static_cast<size_t>(py) * kScreenWidth + px];
        for (int plane = 0; plane < 3; ++plane) {
          // Colour 5 at k = 0 sets 0x80 in planes 0 and 2 and leaves plane 1 clear.
          if ((colour >> plane) & 1) bits[plane] |= static_cast<uint8_t>(0x80 >> k);
        }
      }
      const size_t at = static_cast<size_t>(y) * row_bytes + b;
      for (int plane = 0; plane < 3; ++plane) {
        SetBufferByte(buffer, static_cast<size_t>(plane) * plane_bytes + at, bits[plane]);
      }
    }
  }
  return true;
}

void Machine::PasteImage(float x, float y, const ImageBuffer& buffer, PasteMode mode) {
  Step();
  const int left = RoundToInt(x), top = RoundToInt(y);
  Log(OperationRecord::Kind::kPasteImage,
      {left, top, static_cast<int>(mode),
       static_cast<int>(reinterpret_cast<uintptr_t>(buffer.data()) & 0x7FFFFFFF)});
  if (buffer.size() < 2) return;
  const int w = buffer[0], h = buffer[1];
  // The size comes from the buffer's own contents, so it is checked before it is used to index. A
  // buffer that fails draws nothing and leaves dirty_ alone.
  if (w <= 0 || h <= 0 || ImageBytesNeeded(w, h) > buffer.size() * 2) return;
  const size_t row_bytes = static_cast<size_t>((w + 7) / 8);
  const size_t plane_bytes = row_bytes * static_cast<size_t>(h);
  GraphicsPage& page = pages_[active_page_];
  // The pixels below are written straight into the page and not through SetPixel, so the
  // compositor has to be told of the lines here.
  PageLinesWritten(std::max(top, 0), std::min(top + h - 1, kScreenHeight - 1));
  for (int yy = 0; yy < h; ++yy) {
    const int py = top + yy;
    if (py < 0 || py >= kScreenHeight) continue;
    uint8_t* line = page.data() + static_cast<size_t>(py) * kScreenWidth;
    for (size_t b = 0; b < row_bytes; ++b) {
      const size_t index = static_cast<size_t>(yy) * row_bytes + b;
      const unsigned blue = BufferByte(buffer, index);
      const unsigned red = BufferByte(buffer, plane_bytes + index);
      const unsigned green = BufferByte(buffer, 2 * plane_bytes + index);
      const int first = left + static_cast<int>(b) * 8;
      // All eight pixels must belong to the image and lie on this screen line; otherwise padding
      // would count as image or the eight-byte write would reach into a neighbouring line.
      if (mode == PasteMode::kXor && static_cast<int>(b) * 8 + 8 <= w && first >= 0 &&
          first + 8 <= kScreenWidth) {
        // Eight whole pixels on the screen: all colour numbers at once.
        constexpr uint64_t kOnes = 0x0101010101010101ull;
        // Keeping one bit per byte before shifting puts blue, red and green in bits 0, 1 and 2 of
        // each pixel, with nothing spilling into the next pixel.
        const uint64_t colours = (kRowMasks.mask[blue] & kOnes) |
                                 ((kRowMasks.mask[red] & kOnes) << 1) |
                                 ((kRowMasks.mask[green] & kOnes) << 2);
        uint64_t pixels;
        // The address need not be a multiple of eight, so the bytes are copied rather than read
        // through a uint64_t pointer.
        std::memcpy(&pixels, line + first, 8);
        pixels ^= colours;
        std::memcpy(line + first, &pixels, 8);
        continue;
      }
      for (int k = 0; k < 8; ++k) {
        const int xx = static_cast<int>(b) * 8 + k;
        const int px = left + xx;
        // Past the width only padding follows, so the loop ends; a pixel off the left edge may
        // still be followed by visible ones, so that case only skips.
        if (xx >= w) break;
        if (px < 0 || px >= kScreenWidth) continue;
        const unsigned bit = 7 - k;
        // At k = 2 the bit is 5: with 0x20 set in blue and green but not in red, the colour is 1 +
        // 4 = 5.
        const auto colour = static_cast<uint8_t>(((blue >> bit) & 1) | (((red >> bit) & 1) << 1) |
                                                 (((green >> bit) & 1) << 2));
        uint8_t& p = line[px];
        switch (mode) {
          case PasteMode::kSet:
            p = colour;
            break;
          case PasteMode::kInverse:
            // The mask keeps the result a colour number: the inverse of 5 is 2.
            p = static_cast<uint8_t>(~colour & 7);
            break;
          case PasteMode::kOr:
            p = static_cast<uint8_t>(p | colour);
            break;
          case PasteMode::kAnd:
            p = static_cast<uint8_t>(p & colour);
            break;
          // This must give the same result as the eight-pixel path above, which leaves the partial
          // bytes at the edges to it. Pasting the same image twice this way restores the page.
          case PasteMode::kXor:
            p = static_cast<uint8_t>(p ^ colour);
            break;
        }
      }
    }
  }
  dirty_ = true;
}

}  // namespace aromatics
