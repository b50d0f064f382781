// Small helpers shared by the exercise routines: float-to-index conversion and field widths.
#pragma once

#include <cstddef>

#include "display/text.h"

namespace aromatics::exercise_detail {

// A program number used as a table index (ring position, substituent, compound).
inline size_t Index(float value) {
  return static_cast<size_t>(RoundToInt(value));
}

// Width of a position's formula field in columns: the widest formula.
constexpr int kFieldColumns = 11;

}  // namespace aromatics::exercise_detail
