// Comparing the exercise screen with its golden text dump, PNG (blinking text shown) and
// description.
#pragma once

#include <string>

#include "display/frame.h"
#include "display/machine.h"
#include "host/headless/text_dump.h"
#include "support/scenario.h"

namespace aromatics::testing {

// golden/NAME.txt and golden/NAME.png; the frame is composed at a moment when blinking text shows.
inline void ExpectGolden(const Machine& m, const std::string& name) {
  Frame frame;
  m.ComposeFrame(frame, 0);
  ExpectMatchesGolden(TextDump(m), name + ".txt");
  ExpectFrameMatchesGolden(frame, name + ".png");
  ExpectMeaningMatchesGolden(m, name);
}

}  // namespace aromatics::testing
