// The pieces of the problem selection, used inside the folder and by its tests.
#pragma once

#include <cstddef>
#include <string>

#include "flow/flow.h"

namespace aromatics {

// The compound a draw r (0 ≤ r < 1) names before the search: ⌊r × MMAX + 0.5⌋, 0..MMAX.
float DrawnCompound(float r, float mmax);
// The search from `start`: upwards through 1..MMAX, 0 standing for MMAX, wrapping from MMAX to 1,
// to the first compound with SUMI = 0. Every compound asked is a program error (std::logic_error),
// never an endless search.
float FindUnaskedCompound(const Numbers<30>& sumi, float mmax, float start);
// The mirror image of a ring position through the axis of positions 1 and 4: 2 ↔ 6, 3 ↔ 5.
constexpr size_t kMirrorPosition[7] = {0, 1, 6, 5, 4, 3, 2};
// The answer key of compound MNO: SEIKAI variant 1 as stored, variant 2 its mirror image.
void SetAnswerKey(State& s);

// The seed of a clock text hh:mm:ss: hours + minutes + seconds.
int ClockSeed(const std::string& clock_text);

}  // namespace aromatics
