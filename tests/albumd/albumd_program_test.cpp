// The pixvane-albumd program itself, started as a process.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>

#include <QImage>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "albumd/gbk.h"
#include "patterns/patterns.h"
#include "tests/albumd/page_reading.h"
#include "tests/support/album_service.h"

namespace pixvane::albumd {
namespace {

using testing::announcedPages;
using testing::fragmentOf;
using testing::matchesOf;

std::string get(const testsupport::AlbumService& service, const std::string& path) {
  httplib::Client client("127.0.0.1", service.port());
  const httplib::Result result = client.Get(path.c_str());
  EXPECT_TRUE(result && result->status == 200) << path;
  return result ? result->body : std::string();
}

// Decodes the bytes with QImage and returns their pixel size, so tests compare real picture
// dimensions rather than byte counts.
QSize pictureSize(const std::string& bytes) {
  return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                          static_cast<int>(bytes.size()))
      .size();
}

// Without options the program serves owner "demo" with four albums of 45, 6, 12 and 0 pictures,
// and its banner names the owner. The third album's name is passed through gbk, and all 12 of its
// pictures appear on its first page.
TEST(AlbumdProgramTest, DemoOwnerIsServedWithoutOptions) {
  const testsupport::AlbumService service;
  EXPECT_NE(service.banner().find("owner demo:"), std::string::npos) << service.banner();

  const std::string albums = fragmentOf(get(service, "/demo/album"));
  const std::vector<std::string> urls = matchesOf(patterns::kAlbumUrlPatternText, albums);
  EXPECT_EQ(urls, (std::vector<std::string>{"/demo/album/holiday", "/demo/album/small",
                                            "/demo/album/" + gbk("风景"), "/demo/album/empty"}));
  EXPECT_EQ(matchesOf(patterns::kAlbumCountPatternText, albums),
            (std::vector<std::string>{"45", "6", "12", "0"}));
  EXPECT_EQ(announcedPages(get(service, "/demo/album/holiday")), 3);

  const std::string chinese = fragmentOf(get(service, urls[2]));
  const std::vector<std::string> sources = matchesOf(patterns::kPictureSrcPatternText, chinese);
  ASSERT_EQ(sources.size(), 12u);
  // Stripping the service's base URL from the absolute source leaves the thumbnail path, and
  // swapping "/abpic/" for "/pic/" then gives the full size.
  const std::string thumbnail = sources[0].substr(service.url("").size());
  std::string full = thumbnail;
  full.replace(full.find("/abpic/"), 7, "/pic/");
  EXPECT_EQ(pictureSize(get(service, thumbnail)), QSize(150, 112));
  EXPECT_EQ(pictureSize(get(service, full)), QSize(800, 600));
}

// A generated album of 25 pictures is named g25. With page size 10 it needs three pages, holding
// 10, 10 and 5, and a full-size picture is about 150000 bytes, give or take 7500.
TEST(AlbumdProgramTest, GeneratedAlbumsForBenchmarks) {
  const testsupport::AlbumService service(
      {"--owner", "bench", "--generated-album", "25", "--page-size", "10"});
  EXPECT_EQ(matchesOf(patterns::kAlbumCountPatternText, fragmentOf(get(service, "/bench/album"))),
            std::vector<std::string>{"25"});
  EXPECT_EQ(announcedPages(get(service, "/bench/album/g25")), 3);
  EXPECT_NEAR(static_cast<double>(get(service, "/bench/pic/item/g25/0025.jpg").size()), 150'000,
              7'500);
}

// The command line reaches the server: the first request is pushed back, the
// first answer breaks off half-way, and the third is whole and resumable.
TEST(AlbumdProgramTest, BusyServerOptions) {
  const testsupport::AlbumService service({"--owner", "o", "--generated-album", "2", "--push-back",
                                           "100", "--push-back-status", "503", "--retry-after", "2",
                                           "--break-bodies", "100"});
  httplib::Client client("127.0.0.1", service.port());
  const char* path = "/o/pic/item/g2/0001.jpg";
  // The first request is pushed back with the chosen status and Retry-After. The second breaks off
  // with exactly half the body received, and later requests get the whole body.
  const httplib::Result pushedBack = client.Get(path);
  ASSERT_TRUE(pushedBack);
  EXPECT_EQ(pushedBack->status, 503);
  EXPECT_EQ(pushedBack->get_header_value("Retry-After"), "2");
  std::size_t received = 0;
  EXPECT_FALSE(client.Get(path, [&](const char*, std::size_t n) {
    received += n;
    return true;
  }));
  const std::string whole = get(service, path);
  EXPECT_EQ(received, whole.size() / 2);
  // After the break, a range from byte 1000 must return the rest as 206, so a download can resume
  // where it stopped.
  const httplib::Result rest = client.Get(path, {{"Range", "bytes=1000-"}});
  ASSERT_TRUE(rest);
  EXPECT_EQ(rest->status, 206);
  EXPECT_EQ(rest->body, whole.substr(1000));
}

// Runs the program through the shell with its path quoted and all output discarded. Returns its
// exit code, or -1 when the process did not exit normally.
int exitStatusOf(const std::string& options) {
  const std::string command =
      std::string("'") + testsupport::albumServiceProgram() + "' " + options + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Help exits 0, an unknown option exits 2 and a root that cannot be opened exits 1.
TEST(AlbumdProgramTest, ExitStatuses) {
  EXPECT_EQ(exitStatusOf("--help"), 0);
  EXPECT_EQ(exitStatusOf("--bogus"), 2);
  EXPECT_EQ(exitStatusOf("--root /nonexistent/pixvane-albumd"), 1);
}

// Ten clients fetch full-size pictures over and over until the service goes
// away, and it is told to stop while their answers are on the wire.
TEST(AlbumdProgramTest, StopsCleanlyInTheMiddleOfParallelTransfers) {
  constexpr int kRounds = 20;
  constexpr int kTransfers = 10;
  constexpr int kPictures = 20;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Each round starts a fresh service with 20 generated pictures in album g20.
    testsupport::AlbumService service(
        {"--owner", "o", "--generated-album", std::to_string(kPictures)});
    std::atomic<int> arrived = 0;
    std::vector<std::thread> clients;
    for (int c = 0; c < kTransfers; ++c) {
      clients.emplace_back([&service, &arrived, c] {
        httplib::Client client("127.0.0.1", service.port());
        // Each client starts at its own picture and wraps after the twentieth, e.g. client 3 first
        // asks for "0004.jpg".
        for (int n = c;; n = (n + 1) % kPictures) {
          char path[32];
          std::snprintf(path, sizeof path, "/o/pic/item/g%d/%04d.jpg", kPictures, n + 1);
          if (!client.Get(path)) return;  // the service has gone
          ++arrived;
        }
      });
    }
    // Stop is sent only once at least ten transfers have arrived, or after 20 seconds, so it lands
    // while clients are still fetching.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (arrived < kTransfers && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Clients are joined after stop because their loops end only when a request fails. The program
    // must then have exited with status 0.
    const int status = service.stop();
    for (std::thread& client : clients) client.join();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
  }
}

}  // namespace
}  // namespace pixvane::albumd
