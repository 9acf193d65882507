/*
 * Checks `centredPictureRect`, which fits a picture into an area by shrinking it with its aspect
 * kept, centring it and never enlarging it. It also checks `pictureModeFrom`, which turns any
 * number into one of the three picture modes.
 */
#include "toolkit/pictures/picture_geometry.h"

#include <gtest/gtest.h>

namespace pixvane::toolkit {
namespace {

struct CentredCase {
  int areaWidth, areaHeight, pictureWidth, pictureHeight;
  PictureRect expected;
};

TEST(PictureGeometry, CentresShrinksAndNeverEnlarges) {
  // Worked cases: 450 x 1000 in 150 x 143 scales by 0.143 to 64.35, truncated to 64, and is
  // centred at (150 - 64) / 2 = 43. 151 x 143 scales by 150/151, so its height 142.05 becomes 142.
  // A zero side on either the picture or the area gives an empty rectangle.
  const CentredCase cases[] = {
      {150, 143, 200, 100, {0, 33, 150, 75}},   // wider than the cell: ratio 0.75
      {150, 143, 100, 80, {25, 31, 100, 80}},   // fits: natural size
      {150, 143, 150, 143, {0, 0, 150, 143}},   // exactly the cell
      {150, 143, 1, 1, {74, 71, 1, 1}},         // tiny pictures are not enlarged
      {150, 143, 100, 286, {50, 0, 50, 143}},   // taller: ratio 0.5
      {150, 143, 300, 286, {0, 0, 150, 143}},   // both sides exactly twice
      {150, 143, 151, 143, {0, 0, 150, 142}},   // a pixel too wide
      {150, 143, 300, 143, {0, 36, 150, 71}},   // 143 * 0.5 truncates
      {150, 143, 450, 1000, {43, 0, 64, 143}},  // 450 * 0.143 = 64.35
      {150, 143, 0, 80, {0, 0, 0, 0}},         {0, 0, 10, 10, {0, 0, 0, 0}},
  };
  for (const CentredCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pictureWidth << "x" << c.pictureHeight << " in "
                                      << c.areaWidth << "x" << c.areaHeight);
    const PictureRect drawn =
        centredPictureRect(c.areaWidth, c.areaHeight, c.pictureWidth, c.pictureHeight);
    EXPECT_EQ(drawn, c.expected) << drawn.left << "," << drawn.top << " " << drawn.width << "x"
                                 << drawn.height;
    // These two checks hold for every case, so no picture is ever drawn larger than it is.
    EXPECT_LE(drawn.width, c.pictureWidth);
    EXPECT_LE(drawn.height, c.pictureHeight);
  }
}

TEST(PictureGeometry, ModesAreClampedIntoRange) {
  // Numbers below 0 give TopLeft, and numbers above 2 give Centred.
  EXPECT_EQ(pictureModeFrom(-5), PictureMode::TopLeft);
  EXPECT_EQ(pictureModeFrom(0), PictureMode::TopLeft);
  EXPECT_EQ(pictureModeFrom(1), PictureMode::Tiled);
  EXPECT_EQ(pictureModeFrom(2), PictureMode::Centred);
  EXPECT_EQ(pictureModeFrom(7), PictureMode::Centred);
}

}  // namespace
}  // namespace pixvane::toolkit
