// The screen as the page shows it: the colour numbers of the last present, their RGBA for the
// canvas, and, where the picture is not a whole scale, the sharp picture made from them by the
// desktop's method, pixel for pixel of the page's device pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "display/frame.h"

namespace aromatics {

class PagePicture {
 public:
  // The page's one picture; it outlives a run of the program, as the canvas does.
  static PagePicture& Get();

  // All black, as a fresh canvas (a new run of the program starts from there).
  void Clear();
  // Takes the frame's `area`; returns the part of it whose pixels changed, empty when none.
  // Eight pixels whose colour numbers are those of the last present are passed over at once.
  Rect Take(const Frame& frame, const Rect& area);
  // The screen's pixels, one word each whose bytes in memory are R, G, B and A, as the page's
  // ImageData reads them in place.
  const uint32_t* Rgba() const { return rgba_.data(); }

  // The sharp picture of `width` × `height` pixels brought up to date where the screen's
  // rectangle `area` reaches into it; returns the part of the picture written (the whole picture
  // when its size has changed), in the same RGBA words.
  Rect Sharpen(int width, int height, Rect area);
  const uint32_t* SharpRgba() const { return sharp_.data(); }

 private:
  PagePicture();

  std::unique_ptr<Frame> shown_;
  std::vector<uint32_t> rgba_;
  std::vector<uint32_t> sharp_;
  int sharp_width_ = 0, sharp_height_ = 0;
};

}  // namespace aromatics
