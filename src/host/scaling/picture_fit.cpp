// The picture's size and place in its room, in whole numbers only, so that every host decides
// alike for the same room.
#include "host/scaling/picture_fit.h"

#include <algorithm>

#include "display/frame.h"

namespace aromatics {

PictureFit FitPicture(int room_width, int room_height, Scaling scaling) {
  const int w = std::max(room_width, 0), h = std::max(room_height, 0);
  PictureFit fit;
  // The largest whole scale that fits; `fitting` (the largest picture of the screen's shape,
  // in multiples of the screen) is min(w / kScreenWidth, h / kScreenHeight).
  const int whole = std::min(w / kScreenWidth, h / kScreenHeight);
  // whole >= 0.8 × fitting, in whole numbers: fitting is the smaller of the two quotients.
  const bool fills_well =
      whole >= 1 && (5 * whole * kScreenWidth >= 4 * w || 5 * whole * kScreenHeight >= 4 * h);
  if (scaling == Scaling::kWhole || fills_well) {
    fit.whole = std::max(whole, 1);
    fit.width = kScreenWidth * fit.whole;
    fit.height = kScreenHeight * fit.whole;
  } else {
    // The screen's shape as large as fits: the width whole, the height rounded to the nearest.
    fit.width = std::max(1, std::min(w, h * kScreenWidth / kScreenHeight));
    fit.height = std::max(1, (fit.width * kScreenHeight * 2 + kScreenWidth) / (2 * kScreenWidth));
    fit.factor = std::max(1, (fit.width + kScreenWidth - 1) / kScreenWidth);
  }
  // An odd pixel left over goes to the right and the bottom.
  fit.x = (w - fit.width) / 2;
  fit.y = (h - fit.height) / 2;
  return fit;
}

}  // namespace aromatics
