/*
 * Checks code page 936 text. The _gbk literal turns the program's own UTF-8 texts into their
 * two-byte form. utf8FromText round-trips with textFromUtf8 and drops bytes that do not convert,
 * such as a lone 0xFF.
 */
#include "platform/encoding.h"

#include <gtest/gtest.h>

namespace pixvane::platform {
namespace {

using namespace literals;

TEST(Encoding, OwnTextsBecomeCodePage936) {
  EXPECT_EQ("尾页"_gbk, "\xCE\xB2\xD2\xB3");
  EXPECT_EQ("提示"_gbk, "\xCC\xE1\xCA\xBE");
  EXPECT_EQ("ok"_gbk, "ok");
}

TEST(Encoding, RoundTripsAndSkipsBytesThatDoNotConvert) {
  EXPECT_EQ(utf8FromText("\xCE\xB2\xD2\xB3"), "尾页");
  EXPECT_EQ(textFromUtf8(utf8FromText("a\xCC\xE1z")), "a\xCC\xE1z");
  EXPECT_EQ(utf8FromText("a\xFF"), "a");
  EXPECT_EQ(utf8FromText(""), "");
}

}  // namespace
}  // namespace pixvane::platform
