/*
 * Checks the address helpers against fixed expectations and against each other: segment escaping
 * of names, pictureAddress building thumbnail and full-size links, parseRoute reading listing and
 * picture paths, and addressHost accepting only the service's own host names. The round-trip test
 * links them. An address from pictureAddress is cut to its path and percent-decoded by the local
 * decodedPath, as a server would see it. parseRoute must then give back the same owner, album, key
 * and size. The other tests are tables of input and expected output, and SCOPED_TRACE labels each
 * row.
 */
#include "albumd/address.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "albumd/gbk.h"

namespace pixvane::albumd {
namespace {

// What the server sees of an address: its path, percent-decoded.
std::string decodedPath(std::string_view address) {
  const std::size_t path = address.find('/', address.find("//") + 2);
  std::string out;
  for (std::size_t i = path; i < address.size(); ++i) {
    // Each "%XY" followed by two characters becomes the byte with hex value XY, so "%2F" turns
    // back into "/" and "%64" into "d". The index then skips past the two hex digits.
    if (address[i] == '%' && i + 2 < address.size()) {
      out += static_cast<char>(std::stoi(std::string(address.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += address[i];
    }
  }
  return out;
}

// Spaces, plain names and the gbk bytes pass through unchanged, while quote, percent, hash,
// question mark, slash and newline are percent-escaped. A segment that begins with "div" in any
// letter case gets its first letter escaped, so "diving" becomes "%64iving" and "DIV" becomes
// "%44IV". "indiv" and the "div" after an escaped slash stay as they are.
TEST(AddressTest, SegmentsKeepNamesButNothingThePageFormatCannotCarry) {
  const struct {
    std::string name;
    std::string segment;
  } cases[] = {
      {"0007.jpg", "0007.jpg"},
      {"a b.jpg", "a b.jpg"},
      {gbk("风景"), gbk("风景")},
      {"say \"hi\"", "say %22hi%22"},
      {"100%#?.jpg", "100%25%23%3F.jpg"},
      {"a/b", "a%2Fb"},
      {"line\nbreak", "line%0Abreak"},
      {"diving", "%64iving"},
      {"DIV", "%44IV"},
      {"dive/div", "%64ive%2Fdiv"},
      {"indiv", "indiv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(segment(c.name), c.segment);
  }
}

// Both sizes of each picture must survive the round trip. The key "12/same.jpg" travels as
// "12%2Fsame.jpg", gets its slash back after decoding, and parseRoute must still return it whole
// as the key. No address may contain a raw quote, even when the album name has one.
TEST(AddressTest, PictureAddressesReadBackAsTheirRoute) {
  const struct {
    std::string owner;
    std::string album;
    std::string key;
  } cases[] = {
      {"demo", "holiday", "0001.jpg"},
      {"demo", gbk("风景"), gbk("图片 1.jpg")},
      {"divers", "div", "12/same.jpg"},
      {"o", "a\"b", "100%.jpg"},
  };
  for (const auto& c : cases) {
    for (const PictureSize size : {PictureSize::Thumbnail, PictureSize::Full}) {
      const Text address = pictureAddress("127.0.0.1:8080", c.owner, c.album, c.key, size);
      SCOPED_TRACE(address);
      const std::optional<Route> route = parseRoute(decodedPath(address));
      ASSERT_TRUE(route);
      EXPECT_EQ(route->kind, RouteKind::Picture);
      EXPECT_EQ(route->owner, c.owner);
      EXPECT_EQ(route->album, c.album);
      EXPECT_EQ(route->key, c.key);
      EXPECT_EQ(route->size, size);
      EXPECT_EQ(address.find('"'), std::string::npos);
    }
  }
}

// Only the part after the owner differs: "abpic" for the thumbnail and "pic" for the full size,
// each followed by "item", the album and the key.
TEST(AddressTest, ThumbnailAndFullSizeDifferOnlyInTheirPart) {
  const Text thumbnail =
      pictureAddress("h:1", "demo", "holiday", "0001.jpg", PictureSize::Thumbnail);
  const Text full = pictureAddress("h:1", "demo", "holiday", "0001.jpg", PictureSize::Full);
  EXPECT_EQ(thumbnail, "http://h:1/demo/abpic/item/holiday/0001.jpg");
  EXPECT_EQ(full, "http://h:1/demo/pic/item/holiday/0001.jpg");
}

// A listing is "/<owner>/album", optionally followed by an album and by "index/<page>". "index"
// with no number after it is read as an album named index. A page must be plain non-negative
// digits and not too large, so "-1", "x" and "1234567890" are rejected. A trailing slash, a
// missing leading slash and picture paths with too few parts are rejected too.
TEST(AddressTest, ListingRoutes) {
  const struct {
    std::string path;
    bool valid;
    RouteKind kind;
    std::string album;
    std::optional<std::int64_t> page;
  } cases[] = {
      {"/demo/album", true, RouteKind::OwnerListing, "", std::nullopt},
      {"/demo/album/index/0", true, RouteKind::OwnerListing, "", 0},
      {"/demo/album/index/12", true, RouteKind::OwnerListing, "", 12},
      {"/demo/album/holiday", true, RouteKind::AlbumListing, "holiday", std::nullopt},
      {"/demo/album/holiday/index/2", true, RouteKind::AlbumListing, "holiday", 2},
      {"/demo/album/index", true, RouteKind::AlbumListing, "index", std::nullopt},
      {"/demo/album/index/x", false, {}, "", std::nullopt},
      {"/demo/album/holiday/index/-1", false, {}, "", std::nullopt},
      {"/demo/album/holiday/index/1234567890", false, {}, "", std::nullopt},
      {"/demo/album/holiday/other/1", false, {}, "", std::nullopt},
      {"/demo/album/", false, {}, "", std::nullopt},
      {"/demo", false, {}, "", std::nullopt},
      {"/", false, {}, "", std::nullopt},
      {"demo/album", false, {}, "", std::nullopt},
      {"/demo/abpic/item/holiday", false, {}, "", std::nullopt},
      {"/demo/abpic/holiday/0001.jpg", false, {}, "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::optional<Route> route = parseRoute(c.path);
    ASSERT_EQ(route.has_value(), c.valid);
    // Rows that expect no route leave kind, album and page unchecked.
    if (!route) continue;
    EXPECT_EQ(route->kind, c.kind);
    EXPECT_EQ(route->owner, "demo");
    EXPECT_EQ(route->album, c.album);
    EXPECT_EQ(route->page, c.page);
  }
}

TEST(AddressTest, AddressHostTakesOnlyTheServicesOwnNames) {
  const struct {
    std::string header;
    int port;
    std::optional<std::string> host;
  } cases[] = {
      {"127.0.0.1:8080", 8080, "127.0.0.1:8080"},
      {"localhost:8080", 8080, "localhost:8080"},
      {"LOCALHOST:8080", 8080, "LOCALHOST:8080"},
      {"127.0.0.1", 80, "127.0.0.1"},
      {"localhost", 80, "localhost"},
      {"", 99, "127.0.0.1:99"},
      {"127.0.0.1", 99, std::nullopt},
      {"127.0.0.1:80", 99, std::nullopt},
      {"127.0.0.1:099", 99, std::nullopt},
      {"127.0.0.1:", 99, std::nullopt},
      {"album-host:99", 99, std::nullopt},
      {"attacker.example:99", 99, std::nullopt},
      {"localhost.example:99", 99, std::nullopt},
      {"evil\"host:99", 99, std::nullopt},
      {"localhost:99/x", 99, std::nullopt},
      {"[::1]:99", 99, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header + " " + std::to_string(c.port));
    EXPECT_EQ(addressHost(c.header, c.port), c.host);
  }
}

}  // namespace
}  // namespace pixvane::albumd
