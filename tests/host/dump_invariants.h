// What every text dump of the real program must look like, whatever keys led to it.
#pragma once

#include <string>

namespace aromatics {

// Empty when the dump is well formed, else the first fault found, as one line: 52 lines of the
// documented layout, every character one the font can draw, a display value the program sets,
// and on the exercise screen a problem number 1..20 and a score 0..100.
std::string DumpFault(const std::string& dump);

}  // namespace aromatics
