// The width of a text in text columns, for tests that measure what they expect on screen.
#pragma once

#include <string_view>

#include "display/text.h"

namespace aromatics {

// A full-width character takes two columns, every other one.
inline int TextColumns(std::string_view text) {
  return CharCount(text) + CountWideChars(text);
}

}  // namespace aromatics
