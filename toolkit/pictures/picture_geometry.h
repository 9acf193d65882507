#pragma once
// Where a canvas draws its picture. Pure arithmetic.

#include <cstdint>

#include "toolkit/toolkit.h"

namespace pixvane::toolkit {

// Values outside 0..2 are clamped into it.
PictureMode pictureModeFrom(std::int64_t value);

struct PictureRect {
  int left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// A picture of pictureWidth x pictureHeight centred in an area of
// areaWidth x areaHeight: centred along each side where it fits, shrunk with
// its proportions kept where it does not, never enlarged. Halves truncate.
// The scale is applied exactly (as a fraction), so the limiting side comes
// out at the area's size and not a pixel short.
PictureRect centredPictureRect(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight);

}  // namespace pixvane::toolkit
