/*
 * Tests the three header helpers directly. completeHeaders appends Accept, Referer and
 * Accept-Language lines, in that order, for each name not already present. chooseVerb maps a verb
 * text to Get, Post or Other. withPostHeaders adds the form headers for a request body. Each test
 * is a table of cases, and SCOPED_TRACE names the row that fails.
 */
#include "web/request_headers.h"

#include <gtest/gtest.h>

namespace pixvane::web {
namespace {

// Built from kDefaultAccept, so the expected text follows whatever that constant holds.
const std::string kAccept = "Accept: " + std::string(kDefaultAccept) + "\r\n";
const std::string kAddress = "http://host/page?n=1";
const std::string kReferer = "Referer: " + kAddress + "\r\n";
const std::string kLanguage = "Accept-Language: zh-cn\r\n";

TEST(CompleteHeaders, AddsEachDefaultWhoseNameIsNotThereYet) {
  // A name counts as present only with its colon and blank, in any letter case and anywhere in the
  // text. So "X-Accept: " suppresses Accept, but "Accept:text/html", with no blank, does not.
  const struct {
    std::string extra, expected;
  } cases[] = {
      {"", kAccept + kReferer + kLanguage},
      {"X-A: 1\r\n", "X-A: 1\r\n" + kAccept + kReferer + kLanguage},
      {"accept: text/html\r\n", "accept: text/html\r\n" + kReferer + kLanguage},
      {"REFERER: elsewhere\r\n", "REFERER: elsewhere\r\n" + kAccept + kLanguage},
      {"Accept-Language: en\r\n", "Accept-Language: en\r\n" + kAccept + kReferer},
      // The name with its colon and blank, anywhere in the text.
      {"X-Accept: 1\r\n", "X-Accept: 1\r\n" + kReferer + kLanguage},
      {"Accept:text/html\r\n", "Accept:text/html\r\n" + kAccept + kReferer + kLanguage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extra);
    EXPECT_EQ(completeHeaders(c.extra, kAddress), c.expected);
  }
}

// Blanks and code page 936 bytes may stand in a header line; control bytes
// would break it.
TEST(CompleteHeaders, RefererHoldsTheAddressWithItsControlBytesPercentEncoded) {
  // CR, LF, tab, 0x01 and 0x7F become %0D, %0A, %09, %01 and %7F, while the blank and the bytes at
  // or above 0x80 pass through as they are.
  EXPECT_EQ(completeHeaders("Accept: x\r\n", "http://host/a\r\nX: 1\t\x01\x7F \xB2\xE2"),
            "Accept: x\r\nReferer: http://host/a%0D%0AX: 1%09%01%7F \xB2\xE2\r\n" + kLanguage);
}

TEST(ChooseVerb, GetAndPostInAnyCaseOtherwiseNothing) {
  // Only GET or POST in any letter case, or an empty verb, picks a verb; a trailing blank or an
  // extra letter gives Other.
  const struct {
    std::string verb;
    VerbChoice expected;
  } cases[] = {
      {"", VerbChoice::Get},       {"GET", VerbChoice::Get},    {"gEt", VerbChoice::Get},
      {"post", VerbChoice::Post},  {"PoSt", VerbChoice::Post},  {"PUT", VerbChoice::Other},
      {"GET ", VerbChoice::Other}, {"GETS", VerbChoice::Other}, {"HEAD", VerbChoice::Other},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.verb);
    EXPECT_EQ(chooseVerb(c.verb), c.expected);
  }
}

// Content-Type is added only when no such name is there, in any case. Content-Length with the
// body's byte count is appended even after an existing one. An empty body leaves the headers
// untouched.
TEST(WithPostHeaders, ContentTypeWhenMissingAndContentLengthAlways) {
  const std::string kType = "Content-Type: application/x-www-form-urlencoded\r\n";
  const struct {
    std::string headers, postData, expected;
  } cases[] = {
      {"A: 1\r\n", "a=1&b=2", "A: 1\r\n" + kType + "Content-Length: 7\r\n"},
      {"content-type: text/plain\r\n", "xy", "content-type: text/plain\r\nContent-Length: 2\r\n"},
      {"Content-Length: 99\r\n", "xy", "Content-Length: 99\r\n" + kType + "Content-Length: 2\r\n"},
      {"A: 1\r\n", "", "A: 1\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.headers + c.postData);
    EXPECT_EQ(withPostHeaders(c.headers, c.postData), c.expected);
  }
}

}  // namespace
}  // namespace pixvane::web
