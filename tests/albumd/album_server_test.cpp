/*
 * Starts the album server in-process through RunningServer and drives it over HTTP the way a
 * client goes. Listing pages are fetched, and their album links, names, counts and picture sources
 * are pulled out with the shared patterns. The pictures those sources name are then fetched in
 * both sizes. Each test builds its own server, with ServerOptions shaped through with where it
 * needs them. This keeps faults, delays, stalls, Host checks and listing options from leaking
 * between tests. Stopping the server and many clients at once are exercised as well.
 */
#include "albumd/album_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "albumd/listing_page.h"
#include "patterns/patterns.h"
#include "tests/albumd/page_reading.h"
#include "tests/albumd/running_server.h"

namespace pixvane::albumd {
namespace {

using patterns::kAlbumCountPatternText;
using patterns::kAlbumUrlPatternText;
using patterns::kNamePatternText;
using patterns::kPictureSrcPatternText;
using testing::announcedPages;
using testing::fragmentOf;
using testing::fullBytes;
using testing::matchesOf;
using testing::RunningServer;
using testing::testContent;
using testing::thumbnailBytes;
using testing::with;

TEST(AlbumServerTest, EveryAlbumAndPictureIsReachedTheWayTheClientGoes) {
  const RunningServer running;
  const Content content = testContent();
  const Owner& owner = content.owners[0];

  // The base listing and index 0 must be the same body. With three pages announced, indexes 0 to 2
  // exist and index 3 is 404.
  const std::string base = running.body("/demo/album");
  EXPECT_EQ(announcedPages(base), 3);
  EXPECT_EQ(base, running.body("/demo/album/index/0"));
  EXPECT_EQ(running.status("/demo/album/index/3"), 404);

  const std::string albums = running.listing("/demo/album");
  const std::vector<std::string> urls = matchesOf(kAlbumUrlPatternText, albums);
  const std::vector<std::string> names = matchesOf(kNamePatternText, albums);
  const std::vector<std::string> counts = matchesOf(kAlbumCountPatternText, albums);
  // The three match lists must hold one entry per album, in the same order, so index a pairs a
  // link with its name and its picture count.
  ASSERT_EQ(urls.size(), owner.albums.size());
  ASSERT_EQ(names.size(), owner.albums.size());
  ASSERT_EQ(counts.size(), owner.albums.size());

  for (std::size_t a = 0; a < owner.albums.size(); ++a) {
    const Album& album = owner.albums[a];
    SCOPED_TRACE(urls[a]);
    EXPECT_EQ(names[a], album.name);
    EXPECT_EQ(counts[a], std::to_string(album.pictures.size()));
    // Following each album link yields that album's pictures, and sources and names must again be
    // one per picture, in the album's order.
    const std::string pictures = running.listing(urls[a]);
    const std::vector<std::string> sources = matchesOf(kPictureSrcPatternText, pictures);
    const std::vector<std::string> pictureNames = matchesOf(kNamePatternText, pictures);
    ASSERT_EQ(sources.size(), album.pictures.size());
    ASSERT_EQ(pictureNames.size(), album.pictures.size());
    for (std::size_t p = 0; p < sources.size(); ++p) {
      SCOPED_TRACE(sources[p]);
      EXPECT_EQ(pictureNames[p], album.pictures[p].name);
      // The last segment names the file; the full size is at "/pic/" for "/abpic/".
      const std::string& fileName = album.pictures[p].fileName;
      // These two names are escaped in the address: "diving" becomes "%64iving", and "x%y#z" has
      // its percent and hash encoded. Their raw text is therefore not the tail of the source.
      if (fileName != "diving" && fileName != "x%y#z") {
        EXPECT_EQ(sources[p].substr(sources[p].size() - fileName.size()), fileName);
      }
      // Each source is an absolute link that starts with the server's origin, and stripping the
      // origin leaves the path to request.
      ASSERT_EQ(sources[p].rfind(running.origin(), 0), 0u);
      const std::string thumbnail = sources[p].substr(running.origin().size());
      std::string full = thumbnail;
      // Seven is the length of "/abpic/", which is swapped for "/pic/" to reach the full-size
      // picture.
      full.replace(full.find("/abpic/"), 7, "/pic/");
      // The bytes served must be the ones the test content holds for album a, picture p, in each
      // size.
      EXPECT_EQ(running.body(thumbnail), thumbnailBytes(a, p));
      EXPECT_EQ(running.body(full), fullBytes(a, p));
    }
  }
}

// Unknown owners, albums, pages and pictures, paths outside the route scheme and the root all give
// 404. So does a POST to a valid listing.
TEST(AlbumServerTest, AddressesThatNameNothingAre404) {
  const RunningServer running;
  for (const char* path :
       {"/nobody/album", "/demo/album/nothing", "/demo/album/one/index/1", "/demo/album/index/x",
        "/demo/abpic/item/one/2.jpg", "/demo/pic/item/nothing/1.jpg", "/favicon.ico", "/"}) {
    EXPECT_EQ(running.status(path), 404) << path;
  }
  EXPECT_EQ(running.client().Post("/demo/album")->status, 404);
}

// Only requests for the service itself are answered, so that neither a page's
// links nor a page at all go to a host that a name only pretends is this one.
TEST(AlbumServerTest, OnlyItsOwnHostNamesAreAnswered) {
  const RunningServer running;
  const std::string port = std::to_string(running.port());
  // A port that differs from the server's own, for the mismatched-port row.
  const std::string otherPort = std::to_string(running.port() == 81 ? 82 : 81);
  const struct {
    std::string host;
    int status;
    std::string origin;  // of the page's links, when answered
  } cases[] = {
      {"127.0.0.1:" + port, 200, "http://127.0.0.1:" + port + "/"},
      {"localhost:" + port, 200, "http://localhost:" + port + "/"},
      {"LocalHost:" + port, 200, "http://LocalHost:" + port + "/"},
      {"attacker.example:" + port, 400, ""},
      {"attacker.example:27430", 400, ""},
      {"127.0.0.1:" + otherPort, 400, ""},
      {"localhost", 400, ""},
      {"127.0.0.2:" + port, 400, ""},
      {"localhost.:" + port, 400, ""},
      {"bad\"host", 400, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    const httplib::Headers host = {{"Host", c.host}};
    // Every request carries the row's Host header. The listing page, and GET and HEAD of both
    // picture sizes, must all get the row's status.
    const httplib::Result page = running.client().Get("/demo/album/one", host);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, c.status);
    for (const char* path : {"/demo/abpic/item/one/1.jpg", "/demo/pic/item/one/1.jpg"}) {
      EXPECT_EQ(running.client().Get(path, host)->status, c.status) << path;
      EXPECT_EQ(running.client().Head(path, host)->status, c.status) << path;
    }
    // Only answered pages carry links. The single picture of album one must be linked under an
    // origin built from the Host header as sent, letter case included.
    if (c.status != 200) continue;
    const std::vector<std::string> sources =
        matchesOf(kPictureSrcPatternText, fragmentOf(page->body));
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0].rfind(c.origin, 0), 0u) << sources[0];
  }
}

// Each row starts its own server with one fault and checks which addresses that fault reaches.
// Selector "1" hits page index 1 of every listing, but not index 0 or the base page. "base" hits
// only pages requested without an index, even though index 0 has the same content. A full path
// hits that page alone. failPictureRate 1 fails both picture sizes but no listing. A selector for
// a page that does not exist leaves that page at 404.
TEST(AlbumServerTest, FailuresHitOnlyTheChosenAnswers) {
  const std::string thumbnail = "/demo/abpic/item/one/1.jpg";
  const struct {
    std::string name;
    ServerOptions options;
    std::vector<std::pair<std::string, int>> statuses;
  } cases[] = {
      {"page 1",
       with([](ServerOptions& o) { o.failPages.push_back(*PageSelector::parse("1")); }),
       {{"/demo/album/index/1", 500},
        {"/demo/album/odd/index/1", 500},
        {"/demo/album/index/0", 200},
        {"/demo/album", 200},
        {thumbnail, 200}}},
      {"base pages",
       with([](ServerOptions& o) { o.failPages.push_back(*PageSelector::parse("base")); }),
       {{"/demo/album", 500}, {"/demo/album/one", 500}, {"/demo/album/index/0", 200}}},
      {"one path",
       with([](ServerOptions& o) {
         o.failPages.push_back(*PageSelector::parse("/demo/album/odd/index/1"));
       }),
       {{"/demo/album/odd/index/1", 500}, {"/demo/album/index/1", 200}}},
      {"every picture",
       with([](ServerOptions& o) { o.failPictureRate = 1; }),
       {{thumbnail, 500}, {"/demo/pic/item/one/1.jpg", 500}, {"/demo/album/one", 200}}},
      {"missing pages stay missing",
       with([](ServerOptions& o) { o.failPages.push_back(*PageSelector::parse("7")); }),
       {{"/demo/album/index/7", 404}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RunningServer running(c.options);
    for (const auto& [path, status] : c.statuses) EXPECT_EQ(running.status(path), status) << path;
  }
}

// With rate 0.5 and seed 3 the outcome for each path is fixed. Asking twice gives the same status,
// and a 500 appears exactly where faultHits says it should for that path, rate and seed. Of the
// ten requests, five pictures in two sizes, some must fail but not all.
TEST(AlbumServerTest, SomePicturesFailAndAlwaysTheSameOnes) {
  const RunningServer running(with([](ServerOptions& o) {
    o.failPictureRate = 0.5;
    o.faultSeed = 3;
  }));
  int failed = 0;
  for (const char* file : {"0001.jpg", "0002.jpg", "0003.jpg", "0004.jpg", "0005.jpg"}) {
    for (const char* part : {"abpic", "pic"}) {
      const std::string path = std::string("/demo/") + part + "/item/" + gbk("风景") + "/" + file;
      const int status = running.status(path);
      EXPECT_EQ(running.status(path), status);
      EXPECT_EQ(status == 500, faultHits(PictureFault::Fail, path, 0.5, 3));
      failed += status == 500;
    }
  }
  EXPECT_GT(failed, 0);
  EXPECT_LT(failed, 10);
}

// With resetAfterBytes 4, the chosen failing page and picture send four bytes and then break the
// connection. The client therefore sees a failed transfer holding exactly those bytes. The index 0
// page is not selected and still answers 200.
TEST(AlbumServerTest, ResetCutsTheRealAnswerAfterItsBytes) {
  const RunningServer running(with([](ServerOptions& o) {
    o.failPages.push_back(*PageSelector::parse("base"));
    o.failPictureRate = 1;
    o.resetAfterBytes = 4;
  }));
  for (const char* path : {"/demo/album", "/demo/pic/item/one/1.jpg"}) {
    SCOPED_TRACE(path);
    std::string received;
    const httplib::Result result = running.client().Get(path, [&](const char* data, std::size_t n) {
      received.append(data, n);
      return true;
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(received.size(), 4u);
  }
  EXPECT_EQ(running.status("/demo/album/index/0"), 200);
}

// pageDelay must hold a listing page for at least 400 ms, while a picture comes back sooner.
TEST(AlbumServerTest, DelayHoldsListingPagesOnly) {
  const RunningServer running(
      with([](ServerOptions& o) { o.pageDelay = std::chrono::milliseconds(400); }));
  const auto timed = [&](const std::string& path) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(running.status(path), 200);
    return std::chrono::steady_clock::now() - start;
  };
  EXPECT_GE(timed("/demo/album/one/index/0"), std::chrono::milliseconds(400));
  EXPECT_LT(timed("/demo/pic/item/one/1.jpg"), std::chrono::milliseconds(400));
}

TEST(AlbumServerTest, StalledPagesNeverAnswerButStopEndsThem) {
  RunningServer running(
      with([](ServerOptions& o) { o.stallPages.push_back(*PageSelector::parse("base")); }));
  httplib::Client client = running.client();
  // A one-second read timeout turns the stalled base page into a failed request. Index 0 is not a
  // base page, so it answers at once.
  client.set_read_timeout(1);
  EXPECT_FALSE(client.Get("/demo/album/one"));
  EXPECT_EQ(running.status("/demo/album/one/index/0"), 200);

  // A request still stalled when the server stops is ended with it.
  std::thread stalled([&] { running.client().Get("/demo/album"); });
  // The pause gives the stalled request time to reach the server before stop. Stop must then end
  // it within three seconds, which makes the thread's request fail and lets the join return.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto start = std::chrono::steady_clock::now();
  running.server().stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  stalled.join();
}

// The options reshape the listing. Nine pages are announced, and padding pushes the body past
// 100000 bytes while the fragment still holds the one picture of album one. Page 1 of the owner
// listing shows the counts 3 and 2. The cookie is set on pages but not on pictures.
TEST(AlbumServerTest, ListingOptionsShapeThePages) {
  const RunningServer running(with([](ServerOptions& o) {
    o.setCookie = "visit=1; path=/";
    o.listing.countOffset = 2;
    o.listing.claimedPageCount = 9;
    o.listing.padding = 100'000;
  }));
  const httplib::Result page = running.get("/demo/album/one");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->get_header_value("Set-Cookie"), "visit=1; path=/");
  EXPECT_EQ(announcedPages(page->body), 9);
  EXPECT_GT(page->body.size(), 100'000u);
  EXPECT_EQ(matchesOf(kPictureSrcPatternText, fragmentOf(page->body)).size(), 1u);
  EXPECT_EQ(matchesOf(kAlbumCountPatternText, fragmentOf(running.body("/demo/album/index/1"))),
            (std::vector<std::string>{"3", "2"}));

  const httplib::Result picture = running.get("/demo/pic/item/one/1.jpg");
  ASSERT_TRUE(picture);
  EXPECT_FALSE(picture->has_header("Set-Cookie"));
}

// Sixteen threads share one server, each fetching ten full-size pictures from the first album. Any
// failed request or mismatched body adds one to wrong.
TEST(AlbumServerTest, ParallelDownloadsGetTheirOwnBytes) {
  const RunningServer running;
  std::vector<std::thread> clients;
  std::atomic<int> wrong = 0;
  for (int c = 0; c < 16; ++c) {
    clients.emplace_back([&, c] {
      httplib::Client client = running.client();
      for (int round = 0; round < 10; ++round) {
        // The picture rotates with thread and round, so threads ask for different pictures at the
        // same moment. For example, thread 3 in round 4 gets p 2, the file "0003.jpg".
        const std::size_t p = static_cast<std::size_t>(c + round) % 5;
        const httplib::Result result = client.Get(
            ("/demo/pic/item/" + gbk("风景") + "/000" + std::to_string(p + 1) + ".jpg").c_str());
        wrong += !result || result->body != fullBytes(0, p);
      }
    });
  }
  for (std::thread& client : clients) client.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace pixvane::albumd
