// The opening run alone on the headless host: start-up, the ring images, the animation and the
// title screen, ending when the title screen has been passed.
#pragma once

#include <string>

#include "display/text.h"
#include "opening/opening.h"
#include "shell/program.h"
#include "shell/shell_internal.h"
#include "support/scenario.h"

namespace aromatics::testing {

// The six introduction lines as the title screen types them.
inline const std::string kIntroduction[6] = {
    "ベンゼン環を持つ有機化合物を", "芳香族化合物という。",       "様々な芳香族化合物について、",
    "その化学式のかたちと性質を",   "学習し、芳香族化合物の理解", "を深める練習をしてみよう。",
};

// Pause turns from the start to the SPACE prompt: 18 flips, then the title's build-up.
constexpr int64_t kOpeningTurns =
    18 * 1500 + 5000 + 5000 + 5000 + 2000 + 6 * 2000 + 77 * 800 + 3000;

struct OpeningBench {
  // 0 once the title screen has been passed; Scenario::kExhausted while it still waits.
  int Run() {
    return sc.Run([](Machine& m) {
      return RunShell(m, [](State& s, Machine& mm) {
        CaptureRingImages(s, mm);
        OpeningAnimation(s, mm);
      });
    });
  }

  // Characters of the introduction on screen so far.
  int TypedCharacters() const {
    int n = 0;
    for (int i = 0; i < 6; ++i) {
      for (int col = 40; col < 78; col += 2) {
        if (sc.CellsText(col, 8 + 2 * i, 2) != "  ") ++n;
      }
    }
    return n;
  }

  bool TextPlaneBlank() const {
    for (int row = 0; row < kTextRows; ++row) {
      if (!sc.RowText(row).empty()) return false;
    }
    return true;
  }

  Scenario sc;
};

}  // namespace aromatics::testing
