// The screen's meaning written beside a shot.
#include "host/headless/meaning_dump.h"

namespace aromatics {

// Joins the screen's description and the announcements into one text that always ends in a line
// feed.
std::string MeaningDump(const ScreenMeaning& meaning, const std::vector<Announcement>& announced) {
  std::string out;
  for (const std::string& line : DescribeScreenLines(meaning)) {
    out += line;
    out += '\n';
  }
  // Written even when `announced` is empty, so the description's end stays marked.
  out += "announced\n";
  for (const Announcement& a : announced) {
    if (a.assertive) out += "(assertive) ";
    out += a.text;
    out += '\n';
  }
  return out;
}

}  // namespace aromatics
