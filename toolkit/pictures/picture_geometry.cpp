/*
 * Maps stored numbers to picture modes and computes a centred, shrink-to-fit rectangle. The
 * arithmetic is done in 64 bits, so the products of two int sides cannot overflow.
 */
#include "toolkit/pictures/picture_geometry.h"

#include <algorithm>

namespace pixvane::toolkit {

PictureMode pictureModeFrom(std::int64_t value) {
  // For example, 7 becomes 2 and −1 becomes 0.
  return static_cast<PictureMode>(std::clamp<std::int64_t>(value, 0, 2));
}

PictureRect centredPictureRect(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight) {
  // A picture with no pixels gets an empty rectangle at the origin.
  if (pictureWidth <= 0 || pictureHeight <= 0) return {};
  std::int64_t x = 0;
  std::int64_t y = 0;
  // A negative area side counts as zero.
  std::int64_t width = std::max(areaWidth, 0);
  std::int64_t height = std::max(areaHeight, 0);
  const std::int64_t w = pictureWidth;
  const std::int64_t h = pictureHeight;
  if (width >= w) {
    x += (width - w) / 2;
    width = w;
  }
  if (height >= h) {
    y += (height - h) / 2;
    height = h;
  }
  if (width >= w && height >= h) {
    return {static_cast<int>(x), static_cast<int>(y), pictureWidth, pictureHeight};
  }
  // The smaller of width / w and height / h, compared without rounding.
  std::int64_t drawnWidth = width;
  std::int64_t drawnHeight = height;
  // Cross-multiplying compares width / w with height / h exactly. The tighter side keeps its size
  // and the other side is scaled, with the result truncated. Area 100×100 with a 200×50 picture:
  // height fits, so y = 25 and height = 50; then 5000 ≤ 10000, drawnHeight = 25 and y = 37.
  if (width * h <= height * w) {
    drawnHeight = h * width / w;
  } else {
    drawnWidth = w * height / h;
  }
  x += (width - drawnWidth) / 2;
  y += (height - drawnHeight) / 2;
  return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(drawnWidth),
          static_cast<int>(drawnHeight)};
}

}  // namespace pixvane::toolkit
