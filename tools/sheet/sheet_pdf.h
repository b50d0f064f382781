// Writing the sheets as PDF with cairo and pango: the text stays text, the rings stay lines.
#pragma once

#include <string>
#include <vector>

#include "tools/sheet/course_sheet.h"

namespace aromatics::sheet {

enum class SheetKind {
  kAnswers,    // rings with their substituents, explanations with their blanks filled
  kWorksheet,  // bare rings, explanations with their blanks and room for the answers
};

// The font files the sheets are set in (embedded into the PDF).
struct FontFiles {
  std::string gothic, mincho;
};

// Writes the sheet to `path`; throws std::runtime_error when it cannot (a font missing, a
// compound's explanation too long for its place, the file not written).
void WriteSheet(const std::vector<SheetCompound>& compounds, SheetKind kind, const FontFiles& fonts,
                const std::string& path);

}  // namespace aromatics::sheet
