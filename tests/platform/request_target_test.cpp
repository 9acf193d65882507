/*
 * Checks percentEncodeRaw against a table: spaces, control bytes, NUL, 7F and bytes above it
 * become upper-case %XX escapes, while punctuation, query separators and an existing %41 pass
 * through unchanged.
 */
#include "platform/request_target.h"

#include <gtest/gtest.h>

namespace pixvane::platform {
namespace {

TEST(PercentEncodeRaw, EncodesOnlyBytesThatCannotStandRaw) {
  const struct {
    std::string text, expected;
  } cases[] = {
      {"/a/b.jpg?x=1&y=%41", "/a/b.jpg?x=1&y=%41"},
      {"/a b", "/a%20b"},
      {std::string("/\x01\x1F\x7F\t", 5), "/%01%1F%7F%09"},
      {std::string("/\0", 2), "/%00"},
      // Code page 936 bytes, byte for byte.
      {"/\xB2\xE2\xCA\xD4.jpg", "/%B2%E2%CA%D4.jpg"},
      {"/~!*'()[]{}|\\^`\"<>", "/~!*'()[]{}|\\^`\"<>"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(percentEncodeRaw(c.text), c.expected);
  }
}

}  // namespace
}  // namespace pixvane::platform
