#include "toolkit/pictures/pcx_decoder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "tests/toolkit/toolkit_fixture.h"

namespace pixvane::toolkit {
namespace {

using namespace std::string_literals;

// The reference picture, as the encoders' own input (PPM/PBM read by Qt).
QImage reference(const std::string& name) {
  const Bytes bytes = fixture(name);
  return QImage::fromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())))
      .convertToFormat(QImage::Format_RGB32);
}

void expectSamePixels(const Pixels& decoded, const QImage& expected) {
  ASSERT_FALSE(expected.isNull());
  ASSERT_EQ(decoded.width, expected.width());
  ASSERT_EQ(decoded.height, expected.height());
  for (int y = 0; y < decoded.height; ++y) {
    for (int x = 0; x < decoded.width; ++x) {
      ASSERT_EQ(decoded.argb[static_cast<std::size_t>(y * decoded.width + x)], expected.pixel(x, y))
          << "at " << x << "," << y;
    }
  }
}

TEST(PcxDecoder, DecodesWhatIndependentEncodersWrote) {
  const std::pair<const char*, const char*> cases[] = {
      {"pattern8.pcx", "pattern.ppm"},     // netpbm, 8-bit with palette
      {"pattern8-im.pcx", "pattern.ppm"},  // ImageMagick, 8-bit with palette
      {"pattern24.pcx", "pattern.ppm"},    // netpbm, three 8-bit planes
      {"mono1.pcx", "mono.pbm"},           // netpbm, 1-bit
  };
  for (const auto& [pcx, expected] : cases) {
    SCOPED_TRACE(pcx);
    const auto decoded = decodePcx(fixture(pcx));
    ASSERT_TRUE(decoded.has_value());
    expectSamePixels(*decoded, reference(expected));
  }
}

// A header of `width` x `height` at `bitsPerPixel` and `planes`, then `data`.
Bytes pcx(int width, int height, int bitsPerPixel, int planes, int bytesPerLine,
          const Bytes& data) {
  Bytes bytes(128, '\0');
  bytes[0] = 0x0A;
  bytes[1] = bitsPerPixel == 1 ? 3 : 5;
  bytes[2] = 1;
  bytes[3] = static_cast<char>(bitsPerPixel);
  const auto word = [&bytes](std::size_t at, int value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
  };
  word(8, width - 1);
  word(10, height - 1);
  bytes[65] = static_cast<char>(planes);
  word(66, bytesPerLine);
  return bytes + data;
}

Bytes withXMin(Bytes bytes, int xMin) {
  bytes[4] = static_cast<char>(xMin);
  return bytes;
}

TEST(PcxDecoder, SurvivesHostileHeadersAndData) {
  struct HostileCase {
    const char* what;
    Bytes bytes;
    bool decodes;
  };
  const HostileCase cases[] = {
      {"header cut short", pcx(4, 4, 8, 1, 4, "").substr(0, 100), false},
      {"30000 x 30000", pcx(30000, 30000, 8, 1, 30000, "\xC1\x00"s), false},
      {"16385 wide", pcx(16385, 1, 8, 1, 16385, ""), false},
      {"lines shorter than the width", pcx(10, 2, 8, 1, 4, ""), false},
      {"1 bit in 4 planes", pcx(8, 8, 1, 4, 1, ""), false},
      {"8 bits in 2 planes", pcx(8, 8, 8, 2, 8, ""), false},
      {"xMax below xMin", withXMin(pcx(4, 4, 8, 1, 4, ""), 10), false},
      {"no pixel data at all", pcx(4, 4, 8, 1, 4, ""), true},
      {"a run longer than the picture", pcx(2, 2, 8, 1, 2, "\xFF\x07"s), true},
      {"a run code at the very end", pcx(2, 2, 8, 1, 2, "\xC5"s), true},
      {"runs of length zero", pcx(2, 1, 8, 1, 2, Bytes(20000, '\xC0') + "\x01\x02"), true},
      // Every decode must stay short on the window thread, however few the
      // bytes that declare the size.
      {"a tiny one declaring 4096 x 4096", pcx(4096, 4096, 8, 1, 4096, Bytes(200, '\xFF')), false},
      {"one row more than allowed", pcx(1024, 1025, 8, 1, 1024, ""), false},
      {"one column more than allowed", pcx(1025, 1024, 1, 1, 129, ""), false},
      {"as many pixels as allowed", pcx(1024, 1024, 8, 1, 1024, Bytes(200, '\xFF')), true},
      {"as many pixels as allowed, long and thin", pcx(16384, 64, 1, 1, 2048, ""), true},
      // Found by fuzzing: the work followed the declared line length.
      {"lines padded to 65535 bytes", pcx(9, 4097, 8, 3, 65535, "\xC5\x14\xC4\xA0"s), true},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decodePcx(c.bytes).has_value(), c.decodes);
  }
}

TEST(PcxDecoder, RunsCarryAcrossLinesAndMissingDataIsBlack) {
  // Grey levels (no palette marker): one run of 3 covers line one and starts
  // line two; the last pixel has no data.
  const auto decoded = decodePcx(pcx(2, 2, 8, 1, 2, "\xC3\x40"s));
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->argb,
            (std::vector<std::uint32_t>{0xFF404040, 0xFF404040, 0xFF404040, 0xFF000000}));
}

TEST(PcxDecoder, SkipsLinePaddingWithinRuns) {
  struct PaddedCase {
    const char* what;
    Bytes bytes;
    std::vector<std::uint32_t> argb;
  };
  const PaddedCase cases[] = {
      // Two grey lines of 2 pixels padded to 4 bytes; a run of 3 covers line
      // one's padding and line two's first pixel.
      {"one plane",
       pcx(2, 2, 8, 1, 4, "\x10\x20\xC3\x77\x30"s),
       {0xFF101010, 0xFF202020, 0xFF777777, 0xFF303030}},
      {"three planes", pcx(1, 1, 8, 3, 2, "\x11\x00\x22\x00\x33\x00"s), {0xFF112233}},
  };
  for (const PaddedCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto decoded = decodePcx(c.bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->argb, c.argb);
  }
}

}  // namespace
}  // namespace pixvane::toolkit
