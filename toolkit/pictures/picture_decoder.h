#pragma once
// Turns a canvas's picture bytes into what it draws, decoded at the size it
// is drawn (never larger than the canvas), so memory follows the canvas and
// not what a file claims. Window thread only.

#include <QImage>
#include <QRect>
#include <string_view>

#include "toolkit/pictures/picture_geometry.h"

namespace pixvane::toolkit {

// Decoders refuse pictures whose pixels would take more than this.
inline constexpr int kDecodeLimitMegabytes = 64;

struct DrawnPicture {
  // Null when nothing is drawn. At the drawn size, and cut to the canvas
  // when the picture is larger than it (top-left and tiled modes).
  QImage image;
  // Where the picture lies in the canvas at its drawn size; for tiles, the
  // first tile.
  QRect placement;
  bool tiled = false;
};

DrawnPicture drawPicture(std::string_view bytes, PictureMode mode, QSize area);

}  // namespace pixvane::toolkit
