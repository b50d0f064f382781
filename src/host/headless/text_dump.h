// The text plane as text: rows of characters, the attribute grid and the cursor line.
#pragma once

#include <string>

#include "display/machine.h"

namespace aromatics {

// The text plane as text: 25 lines of characters, the line "attributes", 25 lines of attribute
// bytes in hexadecimal, and a last line with the cursor, colour and page state (see
// docs/key-script.md for the exact layout).
std::string TextDump(const Machine& m);
// The characters of `count` cells of a row from a column, as UTF-8: a full-width character once
// for its two cells. The text lines of TextDump are CellsText(0, row, 80).
std::string CellsText(const Machine& m, int column, int row, int count);

// Writes the text to a file; false (with `error` set to "cannot write PATH: reason") on failure.
bool WriteTextFile(const std::string& path, const std::string& text, std::string* error);

}  // namespace aromatics
