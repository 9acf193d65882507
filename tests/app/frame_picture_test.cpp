/*
 * Checks the GIF that framePicture builds for a border colour. For three colours it decodes the
 * bytes with Qt, then checks the image size, points on the border band and points inside that must
 * be fully transparent. It also checks that equal colours give identical bytes.
 */
#include "app/frame_picture.h"

#include <gtest/gtest.h>

#include <QImage>

namespace pixvane::app {
namespace {

TEST(FramePicture, BorderAroundATransparentWhiteInside) {
  const struct { Rgb border; } cases[] = {{{242, 193, 209}}, {{223, 242, 193}}, {{241, 249, 228}}};
  for (const auto& c : cases) {
    const platform::Bytes gif = framePicture(c.border);
    EXPECT_EQ(gif.substr(0, 6), "GIF89a");
    QImage image;
    ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(gif.data()),
                                   static_cast<int>(gif.size()), "GIF"));
    ASSERT_EQ(image.size(), QSize(kFrameWidth, kFrameHeight));
    const QColor border(c.border.red, c.border.green, c.border.blue);
    // (5, 5) is the deepest border point checked and (6, 6) the first transparent one, so at the
    // top left the border is six pixels thick.
    for (const QPoint at :
         {QPoint(0, 0), QPoint(5, 5), QPoint(161, 174), QPoint(80, 3), QPoint(156, 100)}) {
      // Folds the point into one traced number: (161, 174) shows as 161174.
      SCOPED_TRACE(at.x() * 1000 + at.y());
      EXPECT_EQ(image.pixelColor(at), border);
    }
    for (const QPoint at : {QPoint(6, 6), QPoint(155, 168), QPoint(80, 90)}) {
      SCOPED_TRACE(at.x() * 1000 + at.y());
      EXPECT_EQ(qAlpha(image.pixel(at)), 0);
    }
  }
}

TEST(FramePicture, IsReproducible) { EXPECT_EQ(framePicture({1, 2, 3}), framePicture({1, 2, 3})); }

}  // namespace
}  // namespace pixvane::app
