/*
 * Checks partToSend, which turns a Range header, an If-Range header, the picture size, its tag and
 * its date into the status, offset, length and Content-Range to send. Also checks httpDate, which
 * formats a time point. The range table runs from no header, through single, clamped and suffix
 * ranges, to unsatisfiable and malformed ones, and ends with If-Range matches and mismatches.
 */
#include "albumd/byte_range.h"

#include <gtest/gtest.h>

namespace pixvane::albumd {
namespace {

// The picture's current tag and date. An If-Range equal to either exactly gets its part, while the
// weak "W/" form of the tag does not.
constexpr std::string_view kTag = "\"abc-10\"";
constexpr std::string_view kDate = "Tue, 15 Nov 1994 08:12:31 GMT";

TEST(ByteRangeTest, RangeAndIfRangeChooseThePart) {
  const struct {
    std::string_view range;
    std::string_view ifRange;
    std::size_t size;
    int status;
    std::size_t offset;
    std::size_t length;
    std::string_view contentRange;
  } cases[] = {
      {"", "", 1000, 200, 0, 1000, ""},
      {"bytes=100-", "", 1000, 206, 100, 900, "bytes 100-999/1000"},
      {"bytes=0-", "", 1000, 206, 0, 1000, "bytes 0-999/1000"},
      {"bytes=999-", "", 1000, 206, 999, 1, "bytes 999-999/1000"},
      {"bytes=10-19", "", 1000, 206, 10, 10, "bytes 10-19/1000"},
      {"bytes=10-5000", "", 1000, 206, 10, 990, "bytes 10-999/1000"},
      {"bytes=-300", "", 1000, 206, 700, 300, "bytes 700-999/1000"},
      {"bytes=-5000", "", 1000, 206, 0, 1000, "bytes 0-999/1000"},
      {"Bytes= 100-", "", 1000, 206, 100, 900, "bytes 100-999/1000"},
      {"bytes=1000-", "", 1000, 416, 0, 0, "bytes */1000"},
      {"bytes=99999999999999999999999-", "", 1000, 416, 0, 0, "bytes */1000"},
      {"bytes=-0", "", 1000, 416, 0, 0, "bytes */1000"},
      {"bytes=0-", "", 0, 416, 0, 0, "bytes */0"},
      // Not one range of bytes: the whole picture.
      {"bytes=0-9,20-29", "", 1000, 200, 0, 1000, ""},
      {"bytes=20-10", "", 1000, 200, 0, 1000, ""},
      {"bytes=x-", "", 1000, 200, 0, 1000, ""},
      {"bytes=+5-", "", 1000, 200, 0, 1000, ""},
      {"items=0-", "", 1000, 200, 0, 1000, ""},
      // If-Range: the same version gets its part, any other the whole picture.
      {"bytes=100-", kTag, 1000, 206, 100, 900, "bytes 100-999/1000"},
      {"bytes=100-", kDate, 1000, 206, 100, 900, "bytes 100-999/1000"},
      {"bytes=100-", "\"abc-11\"", 1000, 200, 0, 1000, ""},
      {"bytes=100-", "W/\"abc-10\"", 1000, 200, 0, 1000, ""},
      {"bytes=100-", "Tue, 15 Nov 1994 08:12:32 GMT", 1000, 200, 0, 1000, ""},
      {"bytes=5000-", "\"other\"", 1000, 200, 0, 1000, ""},
      {"", "\"other\"", 1000, 200, 0, 1000, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.range) + " / " + std::string(c.ifRange));
    const PartToSend part = partToSend(c.range, c.ifRange, c.size, kTag, kDate);
    EXPECT_EQ(part.status, c.status);
    EXPECT_EQ(part.offset, c.offset);
    EXPECT_EQ(part.length, c.length);
    EXPECT_EQ(part.contentRange, c.contentRange);
  }
}

TEST(ByteRangeTest, HttpDatesAreInGreenwichTime) {
  // The time_t value here must format exactly as kDate, so httpDate agrees with the If-Range dates
  // above, and the epoch gives the fixed string below.
  EXPECT_EQ(httpDate(std::chrono::system_clock::from_time_t(784887151)), kDate);
  EXPECT_EQ(httpDate(std::chrono::system_clock::from_time_t(0)), "Thu, 01 Jan 1970 00:00:00 GMT");
}

}  // namespace
}  // namespace pixvane::albumd
