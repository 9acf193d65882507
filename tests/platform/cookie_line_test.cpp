/*
 * Checks that cookieFileLine turns a host and a Set-Cookie value into one tab-separated line of
 * seven fields, or into nothing. The fields are host or domain, subdomain flag, path, secure flag,
 * expiry, name and value, with HttpOnly marked by a "#HttpOnly_" prefix.
 */
#include "platform/cookie_line.h"

#include <gtest/gtest.h>

namespace pixvane::platform {
namespace {

// A fixed clock makes expiries exact, e.g. max-age=60 gives 1700000000 + 60 = 1700000060.
constexpr std::int64_t kNow = 1'700'000'000;

TEST(CookieFileLine, DescribesTheCookieForTheStore) {
  // The host is lowercased and blanks around name, value and attributes are trimmed. A path not
  // starting with "/" falls back to "/". An accepted domain gets a leading dot and TRUE. Expiry 0
  // stands for no date or an unreadable one, and Max-Age=0 is written as 1. The largest int64
  // max-age stays at that value instead of overflowing when added to the clock.
  const struct {
    std::string host, cookie;
    std::optional<std::string> expected;
  } cases[] = {
      {"example.com", "id=42", "example.com\tFALSE\t/\tFALSE\t0\tid\t42"},
      {"Example.COM", " id = 42 ; Path=/album ", "example.com\tFALSE\t/album\tFALSE\t0\tid\t42"},
      {"example.com", "id=a=b; secure; HttpOnly",
       "#HttpOnly_example.com\tFALSE\t/\tTRUE\t0\tid\ta=b"},
      {"example.com", "id=42; path=relative", "example.com\tFALSE\t/\tFALSE\t0\tid\t42"},
      {"example.com", "id=", "example.com\tFALSE\t/\tFALSE\t0\tid\t"},
      // Domains: the host itself or one it lies in; an address stays exact.
      {"hi.example.com", "id=1; domain=.example.com", ".example.com\tTRUE\t/\tFALSE\t0\tid\t1"},
      {"example.com", "id=1; Domain=example.com", ".example.com\tTRUE\t/\tFALSE\t0\tid\t1"},
      {"127.0.0.1", "id=1; domain=127.0.0.1", "127.0.0.1\tFALSE\t/\tFALSE\t0\tid\t1"},
      {"example.com", "id=1; domain=other.com", std::nullopt},
      {"example.com", "id=1; domain=com", std::nullopt},
      {"ample.com", "id=1; domain=example.com", std::nullopt},
      {"127.0.0.1", "id=1; domain=0.0.1", std::nullopt},
      // Expiry: max-age wins over expires in either order; the past deletes.
      {"h", "id=1; expires=Sun, 09 Jun 2030 10:18:14 GMT", "h\tFALSE\t/\tFALSE\t1907230694\tid\t1"},
      {"h", "id=1; max-age=60; expires=Sun, 09 Jun 2030 10:18:14 GMT",
       "h\tFALSE\t/\tFALSE\t1700000060\tid\t1"},
      {"h", "id=1; expires=Sun, 09 Jun 2030 10:18:14 GMT; Max-Age=0",
       "h\tFALSE\t/\tFALSE\t1\tid\t1"},
      {"h", "id=1; expires=not a date", "h\tFALSE\t/\tFALSE\t0\tid\t1"},
      {"h", "id=1; max-age=soon", "h\tFALSE\t/\tFALSE\t0\tid\t1"},
      {"h", "id=1; max-age=9223372036854775807", "h\tFALSE\t/\tFALSE\t9223372036854775807\tid\t1"},
      // Nothing the store could not hold.
      {"h", "no-equals-sign", std::nullopt},
      {"h", "=value", std::nullopt},
      {"h", "id=a\tb", std::nullopt},
      {"", "id=1", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host + " / " + c.cookie);
    EXPECT_EQ(cookieFileLine(c.host, c.cookie, kNow), c.expected);
  }
}

}  // namespace
}  // namespace pixvane::platform
