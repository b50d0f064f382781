// What the machine's own files share: pixel masks and the screen test.
#pragma once

#include <array>
#include <cstdint>

#include "display/frame.h"
#include "display/machine.h"

namespace aromatics::machine_detail {

// For each byte of eight pixel bits, the eight pixels as a byte mask (0xFF where the glyph is set),
// leftmost pixel first in memory.
struct RowMasks {
  std::array<uint64_t, 256> mask{};
  RowMasks();
};
extern const RowMasks kRowMasks;

inline bool OnScreen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

}  // namespace aromatics::machine_detail
