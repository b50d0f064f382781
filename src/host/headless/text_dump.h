// The text plane as text: rows of characters, the attribute grid and the cursor line.
#pragma once

#include <string>

#include "display/screen_view.h"
#include "host/headless/atomic_file.h"

namespace aromatics {

// The text plane as text: 25 lines of characters, the line "attributes", 25 lines of attribute
// bytes in hexadecimal, and a last line with the cursor, colour and page state (see
// docs/key-script.md for the exact layout). The lines of characters are CellsText of each row.
std::string TextDump(const ScreenView& screen);

// Writes the text to a file, whole or not at all (see AtomicFile); false (with `error` set to
// "cannot write PATH: reason") on failure.
bool WriteTextFile(const std::string& path, const std::string& text, std::string& error);
// The same into the file's temporary, closed but not yet published.
bool WriteTextFile(AtomicFile& file, const std::string& text, std::string& error);

}  // namespace aromatics
