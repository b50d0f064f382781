// The screen's meaning as text for people: the lines a screen reader reads, and what to announce.
#pragma once

#include <string>
#include <vector>

#include "display/screen_meaning.h"

namespace aromatics {

// The lines that say what the screen shows, in reading order: the title's texts; the menu bar,
// the score, the problem's header, the ring's six positions (the cursor's marked), the legend,
// the hint, the explanation and its answers; the message line. The texts are the program's; the
// few labels around them ("位置１") are the description's own. Nothing while the rings of the
// opening flip, or once the program has ended, unless the quit question shows.
std::vector<std::string> DescribeScreenLines(const ScreenMeaning& meaning);

// The line of one ring position (1..6): "位置１：ＣＨ3　メチル基", "位置２：H" for hydrogen.
std::string DescribePosition(const ScreenMeaning& meaning, int position);

// Something the learner must hear once, when it happens.
struct Announcement {
  std::string text;
  bool assertive = false;  // interrupts what is being read (the quit question)
  bool operator==(const Announcement&) const = default;
};

// Turns the records a host is told, one after another, into announcements: each change once, not
// again while the screen only redraws. A new problem (its header), a substituent placed or
// deleted, the cursor's move (the position and what stands there), the explanation and its
// answers as they appear, the message line's texts (grading, prompts, questions), the hint, a
// score change. The quit question is assertive; nothing else is said while the opening's rings
// flip or after the end.
class ScreenAnnouncer {
 public:
  std::vector<Announcement> Next(const ScreenMeaning& meaning);

 private:
  ScreenMeaning last_;
};

}  // namespace aromatics
