#include "web/page_address.h"

#include <gtest/gtest.h>

namespace pixvane::web {
namespace {

TEST(UrlParts, SplitAnAddressAsTheConnectionNeedsIt) {
  const struct {
    std::string address, host, hostWithPort, path;
    int port;
  } cases[] = {
      {"http://Hi.Baidu.COM/owner/album?x=1&y=2", "hi.baidu.com", "hi.baidu.com",
       "/owner/album?x=1&y=2", 80},
      {"http://127.0.0.1:8080/a/b", "127.0.0.1", "127.0.0.1:8080", "/a/b", 8080},
      {"http://host:81", "host", "host:81", "/", 81},
      {"http://host", "host", "host", "/", 80},
      {"http://host/", "host", "host", "/", 80},
      // Without "http://", or with it in capitals, the host starts at once.
      {"host.example/page", "host.example", "host.example", "/page", 80},
      {"HTTP://host/page", "http", "http:", "//host/page", 0},
      {"https://host/page", "https", "https:", "//host/page", 0},
      // The port is the number at the start of what follows ":".
      {"http://host:8a/x", "host", "host:8a", "/x", 8},
      {"http://host:abc/x", "host", "host:abc", "/x", 0},
      {"http://host:/x", "host", "host:", "/x", 0},
      // The path search starts at the host, found whatever its case.
      {"http://HOST/HOST/p", "host", "host", "/HOST/p", 80},
      // No host: the path search starts at the beginning.
      {"http://", "", "", "//", 80},
      {"", "", "", "/", 80},
      // A double-byte character keeps its second byte as it is.
      {"http://\xC1\x41Z/p", "\xC1\x41z", "\xC1\x41z", "/p", 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(hostOfUrl(c.address), c.host);
    EXPECT_EQ(hostOfUrl(c.address, true), c.hostWithPort);
    EXPECT_EQ(pathOfUrl(c.address), c.path);
    EXPECT_EQ(portOfUrl(c.address), c.port);
  }
}

}  // namespace
}  // namespace pixvane::web
