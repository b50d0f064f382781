// The text plane as text: rows of characters, the attribute grid and the cursor line.
#pragma once

#include <string>

#include "display/screen_view.h"

namespace aromatics {

// The text plane as text: 25 lines of characters, the line "attributes", 25 lines of attribute
// bytes in hexadecimal, and a last line with the cursor, colour and page state (see
// docs/key-script.md for the exact layout). The lines of characters are CellsText of each row.
std::string TextDump(const ScreenView& screen);

// Writes the text to a file; false (with `error` set to "cannot write PATH: reason") on failure.
bool WriteTextFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace aromatics
