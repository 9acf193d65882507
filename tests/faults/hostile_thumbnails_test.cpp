// Thumbnails that are cut short or declare enormous sizes: every cell draws
// within its canvas or stays blank, and decoding them takes bounded memory.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <string>
#include <vector>

#include "tests/faults/fault_window.h"
#include "tests/faults/held_album.h"
#include "toolkit/testing.h"

namespace pixvane::faults {
namespace {

// The size of a picture cell's canvas; every drawn rectangle must lie within it, whatever size the
// image claims.
constexpr int kCanvasWidth = 150;
constexpr int kCanvasHeight = 143;
// At 4 bytes a pixel, a 30000 x 30000 image would need 3,600,000,000 bytes, far above the 256 MiB
// growth the test allows.
constexpr int kHuge = 30000;

// Every pixel gets a random value before saving, so the compressed data stays large and a cut at
// two fifths falls inside it.
std::string jpeg(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.setPixel(x, y, QRandomGenerator::global()->generate());
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG");
  return bytes.toStdString();
}

// Writes the high byte first, at `at` and `at + 1`, overwriting what was there.
void putBigEndian16(std::string& bytes, std::size_t at, int value) {
  bytes[at] = static_cast<char>((value >> 8) & 0xFF);
  bytes[at + 1] = static_cast<char>(value & 0xFF);
}

// Low byte first, keeping only the lowest `bytes` bytes: littleEndian(0x1234, 2) gives \x34 then
// \x12.
std::string littleEndian(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return out;
}

// A real JPEG whose frame header claims another size.
std::string jpegClaiming(int width, int height) {
  // The real 64 x 48 image keeps its data. Only two 16-bit fields after the first \xFF\xC0 are
  // rewritten: height 5 bytes on, width 7 bytes on.
  std::string bytes = jpeg(64, 48);
  const auto frame = bytes.find("\xFF\xC0");
  putBigEndian16(bytes, frame + 5, height);
  putBigEndian16(bytes, frame + 7, width);
  return bytes;
}

// A 24-bit BMP header for the size, followed by `pixelBytes` grey bytes.
std::string bmp(int width, int height, std::size_t pixelBytes) {
  // The header is 54 bytes, so the size field holds 54 + pixelBytes and the pixels start at offset
  // 54.
  return "BM" + littleEndian(54 + pixelBytes, 4) + littleEndian(0, 4) + littleEndian(54, 4) +
         littleEndian(40, 4) + littleEndian(width, 4) + littleEndian(height, 4) +
         littleEndian(1, 2) + littleEndian(24, 2) + std::string(24, '\0') +
         std::string(pixelBytes, '\x80');
}

std::string gifClaiming(int width, int height) {
  // The same four size bytes are written twice, so both places that carry a size claim it, while
  // the data after them stays a few bytes long.
  const std::string size = littleEndian(width, 2) + littleEndian(height, 2);
  return "GIF89a" + size + std::string("\x80\x00\x00", 3) +
         std::string("\x00\x00\x00\xFF\xFF\xFF", 6) + "\x2C" + std::string(4, '\0') + size +
         std::string("\x00\x02\x02\x44\x01\x00\x3B", 7);
}

std::string pcxClaiming(int width, int height) {
  std::string header(128, '\0');
  header[0] = '\x0A';
  header[1] = 5;
  header[2] = 1;
  header[3] = 8;
  // Stores width - 1 and height - 1 as 16-bit values from offset 8, followed by only 1000 bytes of
  // body.
  header.replace(8, 4, littleEndian(width - 1, 2) + littleEndian(height - 1, 2));
  header[65] = 1;
  header.replace(66, 2, littleEndian(width, 2));
  return header + std::string(1000, '\xC1');
}

// An icon whose one picture, a BMP inside, claims the size.
std::string icoClaiming(int width, int height) {
  const std::string picture = littleEndian(40, 4) + littleEndian(width, 4) +
                              littleEndian(2 * height, 4) + littleEndian(1, 2) +
                              littleEndian(32, 2) + std::string(24, '\0') + std::string(1000, 'x');
  // The picture starts at offset 22, right after the 6-byte header and its one 16-byte entry, and
  // the picture's length is written into that entry.
  return std::string("\0\0\1\0\1\0", 6) + std::string("\0\0\0\0", 4) + littleEndian(1, 2) +
         littleEndian(32, 2) + littleEndian(picture.size(), 4) + littleEndian(22, 4) + picture;
}

std::string pngClaiming(int width, int height) {
  auto bigEndian32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  // Only the header chunk follows the signature, closed by a zero word; no image data comes after
  // it.
  return "\x89PNG\r\n\x1A\n" + bigEndian32(13) + "IHDR" + bigEndian32(width) + bigEndian32(height) +
         std::string("\x08\x02\x00\x00\x00", 5) + bigEndian32(0);
}

using HostileThumbnailsTest = FaultWindowTest;

TEST_F(HostileThumbnailsTest, CellsDrawWithinTheirCanvasesInBoundedMemory) {
  const std::string wholeJpeg = jpeg(400, 300);
  // 200 pixels at 3 bytes make 600 bytes a row, over 100 rows, so 60000 bytes; the half cut ends
  // partway through the pixels.
  const std::string wholeBmp = bmp(200, 100, 200 * 3 * 100);
  const struct {
    const char* title;
    std::string bytes;
    bool drawn;  // else it may draw or stay blank, but only within its canvas
  } cases[] = {
      {"a whole JPEG", wholeJpeg, true},
      {"a JPEG cut short", wholeJpeg.substr(0, wholeJpeg.size() * 2 / 5), false},
      {"a JPEG claiming 30000 x 30000", jpegClaiming(kHuge, kHuge), false},
      {"a BMP cut short", wholeBmp.substr(0, wholeBmp.size() / 2), false},
      {"a BMP claiming 30000 x 30000", bmp(kHuge, kHuge, 1000), false},
      {"a GIF claiming 30000 x 30000", gifClaiming(kHuge, kHuge), false},
      {"a PCX claiming 30000 x 30000", pcxClaiming(kHuge, kHuge), false},
      {"an icon claiming 30000 x 30000", icoClaiming(kHuge, kHuge), false},
      {"a PNG claiming 30000 x 30000", pngClaiming(kHuge, kHuge), false},
  };
  const int count = static_cast<int>(std::size(cases));
  HeldAlbum album(count);
  // Thumbnail n serves cases[n - 1], so cell n - 1 below shows that case.
  for (int n = 1; n <= count; ++n) album.setThumbnail(n, cases[n - 1].bytes);
  useAlbumHost(album.host());
  // Read after the test images are built, so only what listing and decoding add counts toward the
  // bound.
  const std::int64_t before = peakMemoryBytes();

  listAlbums("owner");
  listPictures();
  ASSERT_EQ(state->cellCanvases.size(), std::size(cases));

  for (int n = 1; n <= count; ++n) {
    SCOPED_TRACE(cases[n - 1].title);
    const auto drawn = toolkit::testing::drawnPictureRect(state->cellCanvases[n - 1].ref());
    EXPECT_GE(drawn.left, 0);
    EXPECT_GE(drawn.top, 0);
    EXPECT_LE(drawn.left + drawn.width, kCanvasWidth);
    EXPECT_LE(drawn.top + drawn.height, kCanvasHeight);
    if (cases[n - 1].drawn) {
      EXPECT_GT(drawn.width, 0);
    }
  }
  // One of these decoded whole would take gigabytes.
  expectPeakGrowthBelow(before, std::int64_t{256} << 20);
}

}  // namespace
}  // namespace pixvane::faults
