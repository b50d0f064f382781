// How big the screen's picture is drawn in a room of device pixels, and where: the one rule of
// every host that shows the screen (the desktop window, the page's canvas).
#pragma once

namespace aromatics {

// How a picture is fitted to its room.
enum class Scaling {
  kWhole,  // the largest whole scale that fits, always (at least 1: a smaller room cuts it)
  kSharp,  // a whole scale unless it leaves more than a fifth of the largest picture of the
           // screen's shape that fits unused; then that largest picture, drawn sharp
};

// The picture for a room: `width` × `height` device pixels with its top-left corner at (x, y)
// in the room, centred (an odd pixel left over to the right and the bottom; a picture larger
// than the room has a negative corner). `whole` is its whole scale, 0 for a sharp picture;
// `factor` is, for a sharp picture, the whole factor it is made from (the screen scaled up by
// `factor`, nearest neighbour, then down to its size), 0 for a whole scale. A sharp picture may
// be smaller than the screen, where the room is.
struct PictureFit {
  int width = 0, height = 0;
  int x = 0, y = 0;
  int whole = 0;
  int factor = 0;
  bool Sharp() const { return whole == 0; }
};

// The rule. The room that 16:10 leaves on two sides does not count as unused: only the room a
// larger picture of the screen's shape could take. A room of no size gets a 1 × 1 picture.
PictureFit FitPicture(int room_width, int room_height, Scaling scaling);

}  // namespace aromatics
