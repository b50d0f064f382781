// The places of the header and the compounds on the sheets' pages.
#include "tools/sheet/sheet_layout.h"

namespace aromatics::sheet {

namespace {
constexpr double kTitleHeight = 22.0;
constexpr double kGap = 18.0;  // between the ring and the explanation
constexpr double kFormulaHeight = 24.0;
}  // namespace

CompoundPlace PlaceOf(int index) {
  CompoundPlace p{};
  p.page = index / kCompoundsPerPage;
  const double share = kBody.height / kCompoundsPerPage;
  p.block = {kBody.x, kBody.y + share * (index % kCompoundsPerPage), kBody.width, share};
  p.title = {p.block.x, p.block.y + 6.0, p.block.width, kTitleHeight};
  p.ring = {p.block.x, p.title.Bottom() + 4.0, kRingArea.width * kRingScale,
            kRingArea.height * kRingScale};
  p.formula = {p.block.x, p.ring.Bottom() + 2.0, p.ring.width, kFormulaHeight};
  const double text_x = p.ring.Right() + kGap;
  p.explanation = {text_x, p.title.Bottom() + 4.0, p.block.Right() - text_x,
                   p.block.Bottom() - 8.0 - (p.title.Bottom() + 4.0)};
  return p;
}

int PageCount(int compounds) {
  return (compounds + kCompoundsPerPage - 1) / kCompoundsPerPage;
}

}  // namespace aromatics::sheet
