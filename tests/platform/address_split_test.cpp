/*
 * Table test of splitAddress, whose fields here are scheme, host, port, user, password and request
 * path, in that order. The scheme comes out lowercased. The port defaults to 80 for http, to 80
 * when the port is empty and to 0 for ftp. The fragment is dropped, and a missing path becomes "/"
 * ahead of any query. No scheme, an empty host, a non-numeric or out-of-range port, or an unclosed
 * bracket gives no result.
 */
#include "platform/address_split.h"

#include <gtest/gtest.h>

namespace pixvane::platform {
namespace {

TEST(SplitAddress, GivesTheConnectionAndRequestParts) {
  const struct {
    std::string address;
    std::optional<AddressParts> expected;
  } cases[] = {
      {"http://h.example/abpic/1.jpg?x=1#top",
       AddressParts{"http", "h.example", 80, "", "", "/abpic/1.jpg?x=1"}},
      {"HTTPS://h:8443/p", AddressParts{"https", "h", 8443, "", "", "/p"}},
      {"http://u:pw@h/", AddressParts{"http", "h", 80, "u", "pw", "/"}},
      {"http://u@h", AddressParts{"http", "h", 80, "u", "", "/"}},
      {"http://h?q=1", AddressParts{"http", "h", 80, "", "", "/?q=1"}},
      {"http://h#frag/x", AddressParts{"http", "h", 80, "", "", "/"}},
      {"http://[::1]:81/p", AddressParts{"http", "[::1]", 81, "", "", "/p"}},
      {"ftp://h/f", AddressParts{"ftp", "h", 0, "", "", "/f"}},
      // Raw bytes stay as they are; the request encodes them.
      {"http://h/\xB2\xE2 1.jpg", AddressParts{"http", "h", 80, "", "", "/\xB2\xE2 1.jpg"}},
      {"h/no-scheme", std::nullopt},
      {"://h/", std::nullopt},
      {"http:///p", std::nullopt},
      {"http://h:port/", std::nullopt},
      {"http://h:65536/", std::nullopt},
      {"http://h:-1/", std::nullopt},
      {"http://h:/", AddressParts{"http", "h", 80, "", "", "/"}},
      {"http://[::1/", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(splitAddress(c.address), c.expected);
  }
}

}  // namespace
}  // namespace pixvane::platform
