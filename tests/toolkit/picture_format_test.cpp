/*
 * Checks that `detectPictureFormat` tells a format from the first bytes alone, using short
 * hand-made prefixes and fixture files written by real encoders. Each case gives bytes and the
 * format expected, and `None` stands for anything refused.
 */
#include "toolkit/pictures/picture_format.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/toolkit/toolkit_fixture.h"

namespace pixvane::toolkit {
namespace {

using namespace std::string_literals;

struct FormatCase {
  std::string bytes;
  PictureFormat expected;
};

TEST(PictureFormat, IsToldByTheLeadingBytes) {
  // The cases pin the rules: fewer than six bytes are refused even with a valid "BM"; an ICO or
  // CUR needs its type word of 1 or 2 and a nonzero image count, where bytes 00 01 read as 256; a
  // PCX needs version at most 5, run-length encoding, 8 bits, or 1 bit only as version 3; PNG is
  // not recognised at all.
  const FormatCase cases[] = {
      {"", PictureFormat::None},
      {"BM123", PictureFormat::None},  // five bytes are no picture
      {"BM1234", PictureFormat::Bmp},
      {"\xFF\xD8\xFF\xE0\x00\x10"s, PictureFormat::Jpeg},
      {"\xFF\xD9\xFF\xE0\x00\x10"s, PictureFormat::None},
      {"\x00\x00\x01\x00\x01\x00"s, PictureFormat::Ico},
      {"\x00\x00\x01\x00\x00\x01"s, PictureFormat::Ico},   // 256 images
      {"\x00\x00\x01\x00\x00\x00"s, PictureFormat::None},  // no image
      {"\x00\x00\x02\x00\x02\x00"s, PictureFormat::Cur},
      {"\x00\x00\x02\x00\x00\x00"s, PictureFormat::None},
      {"\x00\x00\x03\x00\x01\x00"s, PictureFormat::None},
      {"GIF87a", PictureFormat::Gif},
      {"GIF89a\x01\x00"s, PictureFormat::Gif},
      {"GIF90a", PictureFormat::None},
      {"\x0A\x05\x01\x08\x00\x00"s, PictureFormat::Pcx},
      {"\x0A\x00\x01\x08\x00\x00"s, PictureFormat::Pcx},
      {"\x0A\x06\x01\x08\x00\x00"s, PictureFormat::None},  // version above 5
      {"\x0A\x05\x00\x08\x00\x00"s, PictureFormat::None},  // not run-length encoded
      {"\x0A\x03\x01\x01\x00\x00"s, PictureFormat::Pcx},
      {"\x0A\x05\x01\x01\x00\x00"s, PictureFormat::None},  // 1-bit only as version 3
      {"\x0A\x03\x01\x04\x00\x00"s, PictureFormat::None},
      {"\x89PNG\r\n\x1A\n"s, PictureFormat::None},
      {"<html><body>404</body></html>", PictureFormat::None},
  };
  for (const FormatCase& c : cases) {
    // The bytes are printed in escaped form, so a failing binary case can be read in the trace.
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(detectPictureFormat(c.bytes), c.expected);
  }
}

TEST(PictureFormat, FixturesFromRealEncoders) {
  const std::pair<const char*, PictureFormat> cases[] = {
      {"pattern.bmp", PictureFormat::Bmp},   {"pattern.jpg", PictureFormat::Jpeg},
      {"pattern.ico", PictureFormat::Ico},   {"pattern.cur", PictureFormat::Cur},
      {"wide.gif", PictureFormat::Gif},      {"pattern8.pcx", PictureFormat::Pcx},
      {"pattern24.pcx", PictureFormat::Pcx}, {"mono1.pcx", PictureFormat::Pcx},
      {"mono1-v5.pcx", PictureFormat::None}, {"pattern.png", PictureFormat::None},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    // Real files must agree with the hand-made prefixes: the PNG file is refused, and so is the
    // 1-bit PCX fixture named as version 5.
    EXPECT_EQ(detectPictureFormat(fixture(name)), expected);
  }
}

}  // namespace
}  // namespace pixvane::toolkit
