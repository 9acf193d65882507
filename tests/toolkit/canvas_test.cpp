#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/pictures/picture_decoder.h"

namespace pixvane::toolkit::testing {

bool operator==(const Geometry& a, const Geometry& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

void PrintTo(const Geometry& g, std::ostream* out) {
  *out << g.left << "," << g.top << " " << g.width << "x" << g.height;
}

}  // namespace pixvane::toolkit::testing

namespace pixvane::toolkit {
namespace {

using testing::Geometry;

class CanvasTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    load();
    canvas = find("Cell");
    show(canvas, 8, 13);
  }
  Geometry drawn(const Bytes& picture, int mode) {
    setProperty(canvas, prop::kCanvasPictureMode, mode);
    setProperty(canvas, prop::kCanvasPicture, picture);
    return testing::drawnPictureRect(canvas);
  }

  ControlRef canvas;
};

TEST_F(CanvasTest, DrawsEveryFormatItRecognises) {
  struct Case {
    const char* file;
    int mode;
    Geometry expected;
  };
  const Case cases[] = {
      {"wide.gif", 2, {0, 33, 150, 75}},     // shrunk to fit, centred
      {"small.gif", 2, {25, 31, 100, 80}},   // natural size, centred
      {"small.gif", 0, {0, 0, 100, 80}},     // top-left
      {"small.gif", 1, {0, 0, 100, 80}},     // tiled from the top-left
      {"small.gif", 9, {25, 31, 100, 80}},   // mode clamped to 2
      {"pattern.bmp", 0, {0, 0, 13, 7}},     //
      {"pattern.jpg", 0, {0, 0, 13, 7}},     //
      {"pattern.ico", 0, {0, 0, 16, 16}},    //
      {"pattern.cur", 0, {0, 0, 16, 16}},    //
      {"pattern8.pcx", 2, {68, 68, 13, 7}},  //
      {"pattern24.pcx", 0, {0, 0, 13, 7}},   //
      {"mono1.pcx", 0, {0, 0, 13, 7}},       //
      {"mono1-v5.pcx", 0, {0, 0, 0, 0}},     // 1-bit PCX only as version 3
      {"pattern.png", 2, {0, 0, 0, 0}},      // not among the formats
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.file << " mode " << c.mode);
    EXPECT_EQ(drawn(fixture(c.file), c.mode), c.expected);
  }
}

TEST_F(CanvasTest, NothingIsDrawnForBrokenOrEnormousPictures) {
  // A bitmap header claiming 30000 x 30000 pixels and no pixels.
  Bytes huge(54, '\0');
  const auto put = [&huge](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) huge[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  huge[0] = 'B';
  huge[1] = 'M';
  put(10, 54);
  put(14, 40);
  put(18, 30000);
  put(22, 30000);
  huge[26] = 1;
  huge[28] = 24;
  const Bytes cases[] = {huge, fixture("pattern.jpg").substr(0, 40), "GIF89a", Bytes("BM\0\0\0", 5),
                         "<html>Not Found</html>"};
  for (const Bytes& bytes : cases) {
    for (const int mode : {0, 1, 2}) {
      EXPECT_EQ(drawn(bytes, mode), (Geometry{0, 0, 0, 0}));
    }
  }
}

TEST_F(CanvasTest, PicturesLargerThanAnnouncedAreCutToTheCanvas) {
  // Found by fuzzing: a GIF announces its first frame's size (100 x 80 here)
  // and decodes to its screen's, here 30000 pixels wide.
  Bytes gif = fixture("small.gif");
  gif[6] = '\x30';
  gif[7] = '\x75';
  for (const int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    const DrawnPicture picture = drawPicture(gif, pictureModeFrom(mode), QSize(150, 143));
    EXPECT_LE(picture.image.width(), 150);
    EXPECT_LE(picture.image.height(), 143);
  }
  EXPECT_EQ(drawn(gif, 0), (Geometry{0, 0, 30000, 80}));
  EXPECT_EQ(drawn(gif, 2), (Geometry{0, 0, 0, 0}));  // shrunk to no height at all
}

TEST_F(CanvasTest, PaintsBackgroundAndCentredPicture) {
  Canvas(canvas).setBackColour(Colour::rgb(255, 0, 0));
  drawn(fixture("small.gif"), 2);
  const std::string png = ::testing::TempDir() + "canvas.png";
  ASSERT_TRUE(testing::grabWindow(png));
  const QImage window(QString::fromStdString(png));
  // The canvas stands at 8,13 in Page, which is at 16,69 in Group at -4,-11.
  const QPoint canvasOrigin(-4 + 16 + 8, -11 + 69 + 13);
  EXPECT_EQ(window.pixelColor(canvasOrigin + QPoint(2, 2)), QColor(255, 0, 0));
  EXPECT_EQ(window.pixelColor(canvasOrigin + QPoint(75, 71)), QColor(200, 90, 30));
  EXPECT_EQ(window.pixelColor(canvasOrigin + QPoint(24, 71)), QColor(255, 0, 0));
  EXPECT_EQ(window.pixelColor(canvasOrigin + QPoint(25, 71)), QColor(200, 90, 30));
}

// A grid of 100,000 thumbnails must not hold their bytes in memory: they lie
// in an unnamed file in the temporary folder, which goes with the canvases.
TEST_F(CanvasTest, PicturesLieOnDiskUntilTheirCanvasesGo) {
  const testsupport::TempFolder folder;
  const testsupport::ScopedVariable temporaryFolder("TMPDIR", folder.path().c_str());
  const Bytes picture = fixture("small.gif");
  std::vector<ControlRef> cells;
  for (int k = 0; k < 3; ++k) {
    cells.push_back(cloneControl(canvas));
    setProperty(cells.back(), prop::kCanvasPicture, picture);
  }
  EXPECT_EQ(folder.openFileBytes(), 3 * picture.size());
  for (const ControlRef cell : cells) {
    EXPECT_EQ(getTextProperty(cell, prop::kCanvasPicture), picture);
    EXPECT_EQ(testing::drawnPictureRect(cell), (Geometry{0, 0, 100, 80}));
  }
  for (const ControlRef cell : cells) Handle(cell).destroy();
  EXPECT_EQ(folder.openFileBytes(), 0U);
}

TEST_F(CanvasTest, EmptyBytesClearThePicture) {
  EXPECT_EQ(drawn(fixture("small.gif"), 2), (Geometry{25, 31, 100, 80}));
  EXPECT_EQ(drawn("", 2), (Geometry{0, 0, 0, 0}));
  EXPECT_EQ(getTextProperty(canvas, prop::kCanvasPicture), "");
}

// Bytes that are no picture would take room and show nothing: the canvas
// keeps none of them.
TEST_F(CanvasTest, KeepsOnlyBytesOfAPicture) {
  const testsupport::TempFolder folder;
  const testsupport::ScopedVariable temporaryFolder("TMPDIR", folder.path().c_str());
  setProperty(canvas, prop::kCanvasPicture, Bytes(1 << 20, '\x5A'));
  EXPECT_EQ(getTextProperty(canvas, prop::kCanvasPicture), "");
  EXPECT_EQ(folder.openFileBytes(), 0U);
  setProperty(canvas, prop::kCanvasPicture, fixture("small.gif"));
  EXPECT_EQ(getTextProperty(canvas, prop::kCanvasPicture), fixture("small.gif"));
}

}  // namespace
}  // namespace pixvane::toolkit
