// Listing pages that stall, break off, never end, claim billions of pages or
// carry tens of megabytes or thousands of fields: the listings end, list what
// the pages really hold, and keep the window responsive and memory bounded.

#include <gtest/gtest.h>

#include <QTimer>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/paged_listing.h"
#include "platform/http.h"
#include "tests/faults/fault_window.h"
#include "tests/support/album_service.h"
#include "tests/support/local_server.h"
#include "toolkit/testing.h"
#include "web/http_get.h"
#include "web/page_fetch.h"

namespace pixvane::faults {
namespace {

constexpr std::int64_t kMegabyte = 1 << 20;

std::vector<int> numbers(int first, int last) {
  std::vector<int> all;
  for (int n = first; n <= last; ++n) all.push_back(n);
  return all;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class HostilePagesTest : public FaultWindowTest {
 protected:
  // The numbers of the listed pictures, read from their file names
  // ("0001.jpg" and so on).
  std::vector<int> listedNumbers() const {
    std::vector<int> listed;
    for (const auto& name : pictureFileNames()) listed.push_back(std::stoi(name));
    return listed;
  }

  void expectListingEnded(std::size_t pictures) {
    EXPECT_FALSE(state->busy);
    EXPECT_EQ(state->pictureCount, static_cast<std::int32_t>(pictures));
    EXPECT_EQ(state->cellCanvases.size(), pictures);
    EXPECT_TRUE(controls.listAlbumsButton.isEnabled());
  }
};

struct ListingFault {
  const char* name;
  std::vector<std::string> options;
  std::vector<int> listed;
  std::int32_t pageCount;  // of the album's series
  std::int64_t memoryBound;
};

void PrintTo(const ListingFault& fault, std::ostream* out) { *out << fault.name; }

const ListingFault kListingFaults[] = {
    {"PageBrokenOffMidway",
     {"--generated-album", "60", "--fail-page", "1", "--reset-after-bytes", "400"},
     numbers(1, 20) + numbers(41, 60),
     3,
     64 * kMegabyte},
    {"ThousandsOfFieldsOnOnePage",
     {"--generated-album", "3000", "--page-size", "3000"},
     numbers(1, 3000),
     1,
     64 * kMegabyte},
    // At most three times the page: the page's text is never copied whole.
    {"TensOfMegabytesOnOnePage",
     {"--generated-album", "30", "--page-size", "30", "--huge-page", "10000000"},
     numbers(1, 30),
     1,
     3 * 10'000'000},
    {"PageCountInTheBillions",
     {"--generated-album", "30", "--page-count-marker", "3000000000"},
     numbers(1, 30),
     catalogue::kMaxPageCount,
     64 * kMegabyte},
};

class ListingFaultsTest : public HostilePagesTest,
                          public ::testing::WithParamInterface<ListingFault> {};

TEST_P(ListingFaultsTest, ListingsReadWhatThePagesReallyHold) {
  const ListingFault& fault = GetParam();
  std::vector<std::string> options{"--owner", "owner"};
  options.insert(options.end(), fault.options.begin(), fault.options.end());
  testsupport::AlbumService service(options);
  useAlbumHost(service.host());
  const std::int64_t before = peakMemoryBytes();

  listAlbums("owner");
  ASSERT_EQ(controls.albumCombo.count(), 1);
  listPictures();

  EXPECT_EQ(listedNumbers(), fault.listed);
  EXPECT_EQ(state->pageCount, fault.pageCount);
  expectListingEnded(fault.listed.size());
  expectPeakGrowthBelow(before, fault.memoryBound);
  EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Pages, ListingFaultsTest, ::testing::ValuesIn(kListingFaults),
                         [](const auto& instance) { return std::string(instance.param.name); });

// The smallest time limit a fetch can be given is a second (0 means 90).
TEST_F(HostilePagesTest, StalledPageGivesAnEmptyBodyAtTheTimeLimit) {
  testsupport::AlbumService service({"--owner", "owner", "--stall-page", "base"});
  const std::string stalled = service.url("/owner/album");

  platform::Bytes onWorker = "unset";
  std::thread([&] { onWorker = web::fetchPage(stalled, {}, {}, {}, {}, {}, {}, 1); }).join();
  EXPECT_EQ(onWorker, "");

  // On the window thread the window goes on handling its events meanwhile.
  // (A blinking cursor would be such an event every half second, starting the
  // limit again each time: the focus goes to a button.)
  controls.listAlbumsButton.setFocus();
  QTimer::singleShot(100,
                     [this] { toolkit::testing::typeText(controls.userNameEdit.ref(), "typed"); });
  EXPECT_EQ(web::fetchPage(stalled, {}, {}, {}, {}, {}, {}, 1), "");
  EXPECT_EQ(controls.userNameEdit.text(), "typed");
}

TEST_F(HostilePagesTest, WindowStaysResponsiveWhileAListingPageStalls) {
  testsupport::AlbumService service(
      {"--owner", "owner", "--generated-album", "60", "--stall-page", "1"});
  useAlbumHost(service.host());
  listAlbums("owner");

  bool stalled = false;
  duringRuns([&] {
    // Pages 0 and 2 are in; page 1 waits for an answer that never comes.
    if (!state->busy || controls.progressBar.position() < 2) return false;
    stalled = true;
    EXPECT_FALSE(toolkit::testing::requestWindowClose());
    toolkit::testing::typeText(controls.userNameEdit.ref(), "x");
    service.kill();
    return true;
  });
  listPictures();

  EXPECT_TRUE(stalled);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "程序正忙，请稍后再关闭。");
  EXPECT_EQ(controls.userNameEdit.text(), "ownerx");
  EXPECT_EQ(listedNumbers(), numbers(1, 20) + numbers(41, 60));
  expectListingEnded(40);
}

// Bodies are held up to platform::kLargestBody; past it, and for a body that
// never ends, a fetch gives nothing, so memory stays bounded. Thumbnails have
// a smaller bound of their own, far below these.
TEST_F(HostilePagesTest, BodiesPastTheLargestGiveNothing) {
  testsupport::LocalServer server;
  server.routes().set_keep_alive_max_count(1);
  static const std::string piece(1 << 16, 'x');
  server.routes().Get(R"(/size/(\d+))", [](const httplib::Request& request,
                                           httplib::Response& response) {
    response.set_content_provider(std::stoull(request.matches[1]), "text/html",
                                  [](std::size_t, std::size_t length, httplib::DataSink& sink) {
                                    return sink.write(piece.data(), std::min(length, piece.size()));
                                  });
  });
  // Every listing page, too, never ends.
  server.routes().Get(R"(/endless|/owner/album.*)", [](const httplib::Request&,
                                                       httplib::Response& response) {
    response.set_chunked_content_provider("text/html", [](std::size_t, httplib::DataSink& sink) {
      return sink.write(piece.data(), piece.size());
    });
  });
  server.start();
  const std::size_t largest = platform::kLargestBody;
  const struct {
    const char* path;
    std::size_t size;  // what a fetch gives
  } cases[] = {
      {"/size/67108864", largest},
      {"/size/67108865", 0},
      {"/endless", 0},
  };
  ASSERT_EQ(largest, 67108864u);
  const std::int64_t before = peakMemoryBytes();
  for (const auto& t : cases) {
    SCOPED_TRACE(t.path);
    EXPECT_EQ(web::fetchPage(server.url(t.path)).size(), t.size);
    EXPECT_EQ(web::httpGet(server.url(t.path)).size(), 0u);
  }
  expectPeakGrowthBelow(before, 8 * std::int64_t{largest});

  // An album list whose pages never end lists nothing, and ends.
  useAlbumHost(server.host());
  listAlbums("owner");
  EXPECT_EQ(controls.albumCombo.count(), 0);
  EXPECT_FALSE(state->busy);
}

}  // namespace
}  // namespace pixvane::faults
