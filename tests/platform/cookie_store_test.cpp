/*
 * Tests CookieStore fed through cookieFileLine, as the page fetch feeds it. It covers which
 * cookies headerFor sends for a host, path, secure flag and time, and in which order. A same-named
 * cookie replaces the old one and max-age=0 removes it. The store refuses oversized cookies and
 * malformed lines. A flood evicts the oldest cookies per domain and overall.
 */
#include "platform/cookie_store.h"

#include <gtest/gtest.h>

#include "platform/cookie_line.h"

namespace pixvane::platform {
namespace {

constexpr std::int64_t kNow = 1'700'000'000;

// Stores what `host` sets with `cookie`, as the page fetch does.
bool set(CookieStore& store, std::string_view host, std::string_view cookie) {
  const auto line = cookieFileLine(host, cookie, kNow);
  // False both when the cookie yields no line and when the store refuses the line.
  return line && store.store(*line, kNow);
}

TEST(CookieStore, SendsWhatMatchesTheAddressMostSpecificPathFirst) {
  CookieStore store;
  ASSERT_TRUE(set(store, "hi.example.com", "host=1"));
  ASSERT_TRUE(set(store, "hi.example.com", "wide=2; domain=example.com"));
  ASSERT_TRUE(set(store, "hi.example.com", "album=3; path=/album"));
  ASSERT_TRUE(set(store, "hi.example.com", "safe=4; secure"));
  ASSERT_TRUE(set(store, "hi.example.com", "old=5; max-age=10"));
  // /album sorts before /, and "/albums" is not under "/album". The domain cookie reaches
  // example.com and its other subdomains but not badexample.com. The secure cookie needs the flag.
  // At kNow + 10 the max-age=10 cookie is gone.
  const struct {
    std::string host, path;
    bool secure;
    std::int64_t now;
    std::string header;
  } cases[] = {
      {"hi.example.com", "/", false, kNow, "host=1; wide=2; old=5"},
      {"HI.example.com", "/album/1?page=2", false, kNow, "album=3; host=1; wide=2; old=5"},
      {"hi.example.com", "/albums", false, kNow, "host=1; wide=2; old=5"},
      {"hi.example.com", "/", true, kNow, "host=1; wide=2; safe=4; old=5"},
      {"example.com", "/", false, kNow, "wide=2"},
      {"other.example.com", "/album", false, kNow, "wide=2"},
      {"badexample.com", "/", false, kNow, ""},
      {"hi.example.com", "/", false, kNow + 10, "host=1; wide=2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host + c.path);
    EXPECT_EQ(store.headerFor(c.host, c.path, c.secure, c.now), c.header);
  }
}

TEST(CookieStore, ReplacesRemovesAndRefusesWhatItCannotHold) {
  CookieStore store;
  ASSERT_TRUE(set(store, "h", "id=1"));
  ASSERT_TRUE(set(store, "h", "id=2"));
  EXPECT_EQ(store.headerFor("h", "/", false, kNow), "id=2");
  ASSERT_TRUE(set(store, "h", "id=gone; max-age=0"));
  EXPECT_EQ(store.size(), 0u);
  // With the three-byte name, a value of kLargestCookie - 3 bytes is stored and one byte more is
  // refused.
  EXPECT_TRUE(set(store, "h", "big=" + std::string(kLargestCookie - 3, 'x')));
  EXPECT_FALSE(set(store, "h", "big=" + std::string(kLargestCookie - 2, 'x')));
  EXPECT_FALSE(store.store("not a cookie line", kNow));
  // An expiry field that is not a number makes the line unusable.
  EXPECT_FALSE(store.store("h\tFALSE\t/\tFALSE\tsoon\tid\t1", kNow));
}

// A flood pushes out the oldest: of one domain past 50, of all past 200.
TEST(CookieStore, AFloodKeepsTheNewestWithinTheBounds) {
  CookieStore store;
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(set(store, "one", "c" + std::to_string(i) + "=1"));
  EXPECT_EQ(store.size(), kMostCookiesPerDomain);
  const std::string sent = store.headerFor("one", "/", false, kNow);
  // Sixty cookies against the per-domain bound of 50 evict the ten oldest, c0 to c9, so c10 leads
  // the header.
  EXPECT_EQ(sent.find("c9="), std::string::npos);
  EXPECT_TRUE(sent.starts_with("c10=1; ")) << sent;
  // Adds 300 cookies to the 50 of "one", 350 in all. Keeping 200 drops the 150 oldest: all of
  // "one", host0 to host2 and ten of host3.
  for (int host = 0; host < 10; ++host) {
    for (int i = 0; i < 30; ++i) {
      ASSERT_TRUE(set(store, "host" + std::to_string(host), "c" + std::to_string(i) + "=1"));
    }
  }
  EXPECT_EQ(store.size(), kMostCookies);
  EXPECT_EQ(store.headerFor("one", "/", false, kNow), "");
  EXPECT_EQ(store.headerFor("host2", "/", false, kNow), "");
  EXPECT_NE(store.headerFor("host9", "/", false, kNow), "");
}

}  // namespace
}  // namespace pixvane::platform
