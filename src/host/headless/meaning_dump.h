// The screen's meaning as a shot's text file: the lines to read and what was announced.
#pragma once

#include <string>
#include <vector>

#include "display/screen_meaning.h"
#include "host/common/screen_description.h"

namespace aromatics {

// The description's lines, one a line, then "announced" and the announcements since the
// previous shot, one a line, an assertive one marked "(assertive) ".
std::string MeaningDump(const ScreenMeaning& meaning, const std::vector<Announcement>& announced);

}  // namespace aromatics
