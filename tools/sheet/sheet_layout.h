// Where the sheets put things: A4 pages in points, a header on each, three compounds a page.
#pragma once

#include "tools/sheet/course_sheet.h"

namespace aromatics::sheet {

struct Box {
  double x, y, width, height;  // points from the page's top left corner
  double Right() const { return x + width; }
  double Bottom() const { return y + height; }
};

constexpr double kPageWidth = 595.276;   // A4, 210 mm
constexpr double kPageHeight = 841.890;  // 297 mm
constexpr double kMargin = 42.0;         // left and right, about 15 mm
constexpr int kCompoundsPerPage = 3;
// The program's ring area at this many points a pixel: about 74 mm wide.
constexpr double kRingScale = 0.6;

// The header band, the footer's baseline and the room between them that the compounds share.
constexpr Box kHeader = {kMargin, 30.0, kPageWidth - 2 * kMargin, 44.0};
constexpr double kFooterBaseline = kPageHeight - 26.0;
constexpr Box kBody = {kMargin, 84.0, kPageWidth - 2 * kMargin, kPageHeight - 84.0 - 44.0};

// The place of the index-th compound (0-based) of the sheet.
struct CompoundPlace {
  int page;         // 0-based
  Box block;        // the compound's whole share of the page
  Box title;        // its number and name
  Box ring;         // the ring area of the program's picture, kRingScale points a pixel
  Box formula;      // the molecular formula, under the ring
  Box explanation;  // the explanation, right of the ring
};
CompoundPlace PlaceOf(int index);
int PageCount(int compounds);

// A point of the program's picture on the page.
inline double PageX(const CompoundPlace& p, double picture_x) {
  return p.ring.x + (picture_x - kRingArea.left) * kRingScale;
}
inline double PageY(const CompoundPlace& p, double picture_y) {
  return p.ring.y + (picture_y - kRingArea.top) * kRingScale;
}

}  // namespace aromatics::sheet
