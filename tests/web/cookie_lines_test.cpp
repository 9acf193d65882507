/*
 * Checks cookieLines on header text. Only a line that begins with "Set-Cookie: ", in any letter
 * case, counts. The part before the first '=' becomes the name, and everything after it,
 * attributes included, becomes the data. A value without '=' gives an empty name, with the whole
 * value as data.
 */
#include "web/cookie_lines.h"

#include <gtest/gtest.h>

namespace pixvane::web {
namespace {

TEST(CookieLines, EachSetCookieLineGivesNameAndDataWithItsAttributes) {
  const struct {
    std::string headers;
    std::vector<CookieLine> expected;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\nSet-Cookie: id=42; path=/; expires=Sun, 09 Jun 2030 10:18:14 GMT\r\n"
       "Content-Type: text/html\r\nset-cookie: B=x=y\r\n\r\n",
       {{"id", "42; path=/; expires=Sun, 09 Jun 2030 10:18:14 GMT"}, {"B", "x=y"}}},
      {"Set-Cookie: flag\nSet-Cookie: =v\n", {{"", "flag"}, {"", "v"}}},
      // Only at the start of a line: elsewhere it is another header's text.
      {"X-Set-Cookie: a=b\r\nX-Reflect: asid=injected; x=Set-Cookie: y\r\n"
       " Set-Cookie: c=d\r\n",
       {}},
      {"Set-Cookie:a=b\r\nSet-Cookie a=b\r\nCookie: a=b\r\n", {}},
      {std::string(1024, ' '), {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    // Each case's header text is included in any failure message.
    SCOPED_TRACE(c.headers);
    EXPECT_EQ(cookieLines(c.headers), c.expected);
  }
}

}  // namespace
}  // namespace pixvane::web
