// A busy but honest server: it pushes back the first request for some
// addresses with a Retry-After, breaks off the first answer for some pictures
// half-way, and serves every later request; its log counts the body bytes.

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "tests/albumd/running_server.h"

namespace pixvane::albumd {
namespace {

using testing::RunningServer;
using testing::with;

// Owner "gen" with one album "g2" of two generated pictures of full size.
Content generated() { return testing::generatedContent("gen", {2}); }

// Reads the whole picture straight from the content's source, to compare with what the server
// sent. The test builds this content apart from the server's own, so the two generations must give
// equal bytes.
std::string wholeOf(const Content& content, std::size_t picture, PictureSize size) {
  const Body body = content.owners[0].albums[0].pictures[picture].source->body(size);
  return body.slice(0, body.size());
}

// The first picture of album g2, in full and thumbnail size.
constexpr const char* kFull = "/gen/pic/item/g2/0001.jpg";
constexpr const char* kThumbnail = "/gen/abpic/item/g2/0001.jpg";

// What one GET received, also when the connection broke off.
struct Received {
  // True only when the client read the response to its end.
  bool complete = false;
  int status = 0;
  // The Content-Length header as announced, which a broken body falls short of.
  std::string announcedLength;
  std::string retryAfter;
  std::string body;
};

// The response handler records status and headers before any body arrives, so they are kept even
// when the body breaks off. The content receiver gathers whatever bytes came.
Received fetch(const RunningServer& running, const std::string& path) {
  Received received;
  const httplib::Result result = running.client().Get(
      path.c_str(),
      [&](const httplib::Response& response) {
        received.status = response.status;
        received.announcedLength = response.get_header_value("Content-Length");
        received.retryAfter = response.get_header_value("Retry-After");
        return true;
      },
      [&](const char* data, std::size_t length) {
        received.body.append(data, length);
        return true;
      });
  received.complete = static_cast<bool>(result);
  return received;
}

// Rate 1 pushes back every picture address once, with either status and its Retry-After in
// seconds. The push-back itself is a complete answer. The next two requests for the same address
// get 200, no Retry-After and the whole picture. Full size and thumbnail are separate addresses,
// each pushed back on its own first request, and the listing page is not pushed back.
TEST(BusyServerTest, PushBackAnswersOnlyTheFirstRequestForAnAddress) {
  const struct {
    int status;
    int retryAfter;
  } cases[] = {{429, 1}, {503, 7}};
  const Content content = generated();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    const RunningServer running(with([&](ServerOptions& o) {
                                  o.pushBackRate = 1;
                                  o.pushBackStatus = c.status;
                                  o.retryAfter = std::chrono::seconds(c.retryAfter);
                                }),
                                generated());
    for (const auto& [path, size] :
         {std::pair{kFull, PictureSize::Full}, std::pair{kThumbnail, PictureSize::Thumbnail}}) {
      SCOPED_TRACE(path);
      const Received first = fetch(running, path);
      EXPECT_TRUE(first.complete);
      EXPECT_EQ(first.status, c.status);
      EXPECT_EQ(first.retryAfter, std::to_string(c.retryAfter));
      for (int later = 0; later < 2; ++later) {
        const Received again = fetch(running, path);
        EXPECT_EQ(again.status, 200);
        EXPECT_EQ(again.retryAfter, "");
        EXPECT_EQ(again.body, wholeOf(content, 0, size));
      }
    }
    EXPECT_EQ(running.status("/gen/album/g2"), 200);
  }
}

// The addresses pushed back are a fixed share, so a benchmark can repeat its run.
TEST(BusyServerTest, PushBackHitsTheSameAddressesInEveryRun) {
  // Runs a fresh server and records the first status of four picture addresses, two albums in two
  // sizes. Each 429 must match faultHits for that path with rate 0.5 and seed 3.
  const auto firstStatuses = [] {
    const RunningServer running(with([](ServerOptions& o) {
      o.pushBackRate = 0.5;
      o.faultSeed = 3;
    }));
    std::vector<int> statuses;
    for (const char* album : {"one", "div"}) {
      for (const char* part : {"abpic", "pic"}) {
        const std::string file = std::string(album) == "one" ? "1.jpg" : "d.jpg";
        const std::string path = std::string("/demo/") + part + "/item/" + album + "/" + file;
        statuses.push_back(running.status(path));
        EXPECT_EQ(statuses.back() == 429, faultHits(PictureFault::PushBack, path, 0.5, 3)) << path;
      }
    }
    return statuses;
  };
  const std::vector<int> statuses = firstStatuses();
  // A second server with the same rate and seed must push back the same addresses.
  EXPECT_EQ(firstStatuses(), statuses);
}

// A broken answer announces the whole length in Content-Length, delivers exactly the first half
// (e.g. 1000 of 2000 bytes) and then ends the connection. The next request gets the whole picture.
TEST(BusyServerTest, BrokenBodyAnnouncesTheWholeSendsHalfAndThenServesWhole) {
  const Content content = generated();
  const std::string whole = wholeOf(content, 0, PictureSize::Full);
  const RunningServer running(with([](ServerOptions& o) { o.breakBodyRate = 1; }), generated());

  const Received broken = fetch(running, kFull);
  EXPECT_FALSE(broken.complete);
  EXPECT_EQ(broken.status, 200);
  EXPECT_EQ(broken.announcedLength, std::to_string(whole.size()));
  EXPECT_EQ(broken.body, whole.substr(0, whole.size() / 2));

  EXPECT_EQ(running.body(kFull), whole);
  // Thumbnails are never broken.
  EXPECT_EQ(running.body(kThumbnail), wholeOf(content, 0, PictureSize::Thumbnail));
}

// Push-back comes first, then the broken body, and the third request is served whole.
TEST(BusyServerTest, AnAddressHitByBothFaultsRecoversInTurn) {
  const Content content = generated();
  const RunningServer running(with([](ServerOptions& o) {
                                o.pushBackRate = 1;
                                o.breakBodyRate = 1;
                              }),
                              generated());
  EXPECT_EQ(fetch(running, kFull).status, 429);
  EXPECT_FALSE(fetch(running, kFull).complete);
  const Received served = fetch(running, kFull);
  EXPECT_TRUE(served.complete);
  EXPECT_EQ(served.body, wholeOf(content, 0, PictureSize::Full));
}

// Each log line gives method, path, status and the body bytes actually sent. Here that is half the
// full picture for the broken first answer, the whole for the second, the size minus 100 for the
// range from byte 100, the thumbnail's full size, and 0 for HEAD.
TEST(BusyServerTest, LogLinesCountTheBodyBytesSent) {
  std::mutex linesLock;
  std::vector<std::string> lines;
  const Content content = generated();
  RunningServer running(with([&](ServerOptions& o) {
                          o.breakBodyRate = 1;
                          o.log = [&](std::string_view line) {
                            const std::lock_guard lock(linesLock);
                            lines.emplace_back(line);
                          };
                        }),
                        generated());
  const std::size_t full = wholeOf(content, 1, PictureSize::Full).size();
  const std::size_t thumbnail = wholeOf(content, 1, PictureSize::Thumbnail).size();
  const std::string second = "/gen/pic/item/g2/0002.jpg";
  fetch(running, second);
  fetch(running, second);
  // Only the first answer for this address is broken, so this range request is served in full.
  running.client().Get(second.c_str(), {{"Range", "bytes=100-"}});
  fetch(running, "/gen/abpic/item/g2/0002.jpg");
  running.client().Head(second.c_str());
  running.server().stop();  // every answer written and logged

  // Each connection logs on its own thread once its answer is out: in any order.
  std::vector<std::string> expected = {
      "GET " + second + " 200 " + std::to_string(full / 2),
      "GET " + second + " 200 " + std::to_string(full),
      "GET " + second + " 206 " + std::to_string(full - 100),
      "GET /gen/abpic/item/g2/0002.jpg 200 " + std::to_string(thumbnail),
      "HEAD " + second + " 200 0",
  };
  // Both lists are sorted so that the order in which connections log does not matter.
  std::sort(lines.begin(), lines.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace pixvane::albumd
