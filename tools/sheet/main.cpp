// aromatics-sheet: the printable compound sheet and the learners' worksheet, as PDF.
//
//   aromatics-sheet [--gothic FONT] [--mincho FONT] SHEET.pdf WORKSHEET.pdf
//
// Both are drawn from the program: its tables and explanation records, and the answer rings it
// shows when a whole course is run headless.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/sheet/course_sheet.h"
#include "tools/sheet/sheet_pdf.h"

namespace {

constexpr const char* kUsage =
    "usage: aromatics-sheet [--gothic FONT] [--mincho FONT] SHEET.pdf WORKSHEET.pdf\n";

}  // namespace

int main(int argc, char** argv) {
  aromatics::sheet::FontFiles fonts{AROMATICS_SHEET_GOTHIC, AROMATICS_SHEET_MINCHO};
  std::vector<std::string> outputs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--gothic" || arg == "--mincho") && i + 1 < argc) {
      (arg == "--gothic" ? fonts.gothic : fonts.mincho) = argv[++i];
    } else if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    } else if (!arg.empty() && arg[0] != '-') {
      outputs.push_back(arg);
    } else {
      std::fprintf(stderr, "aromatics-sheet: unknown option %s\n%s", arg.c_str(), kUsage);
      return 2;
    }
  }
  if (outputs.size() != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    const auto compounds = aromatics::sheet::CourseCompounds();
    aromatics::sheet::WriteSheet(compounds, aromatics::sheet::SheetKind::kAnswers, fonts,
                                 outputs[0]);
    aromatics::sheet::WriteSheet(compounds, aromatics::sheet::SheetKind::kWorksheet, fonts,
                                 outputs[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "aromatics-sheet: %s\n", e.what());
    return 1;
  }
  return 0;
}
