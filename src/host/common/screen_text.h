// The screen's text as a host reads it: the characters of a run of cells as UTF-8.
#pragma once

#include <string>

#include "display/screen_view.h"

namespace aromatics {

// The characters of `count` cells of a row from a column, as UTF-8: a full-width character once
// for its two cells, "?" for half of one whose other half was overwritten and for control
// characters. A whole row is CellsText(screen, 0, row, kTextColumns).
std::string CellsText(const ScreenView& screen, int column, int row, int count);

}  // namespace aromatics
