#include "browser/thumbnails.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <map>
#include <mutex>

#include "browser/selection.h"
#include "tests/browser/browser_test.h"
#include "tests/support/local_server.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"
#include "toolkit/testing.h"

namespace pixvane::browser {
namespace {

void appendLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A grey 24-bit BMP of the given size.
std::string bmp(int width, int height) {
  const int rowBytes = (width * 3 + 3) / 4 * 4;
  const auto pixelBytes = static_cast<std::uint32_t>(rowBytes * height);
  std::string out = "BM";
  appendLittleEndian(out, 54 + pixelBytes, 4);
  appendLittleEndian(out, 0, 4);
  appendLittleEndian(out, 54, 4);
  appendLittleEndian(out, 40, 4);
  appendLittleEndian(out, static_cast<std::uint32_t>(width), 4);
  appendLittleEndian(out, static_cast<std::uint32_t>(height), 4);
  appendLittleEndian(out, 1, 2);
  appendLittleEndian(out, 24, 2);
  appendLittleEndian(out, 0, 4);
  appendLittleEndian(out, pixelBytes, 4);
  appendLittleEndian(out, 2835, 4);
  appendLittleEndian(out, 2835, 4);
  appendLittleEndian(out, 0, 4);
  appendLittleEndian(out, 0, 4);
  out.append(pixelBytes, '\x80');
  return out;
}

// Left, top, width and height of the picture drawn on a canvas.
using Rect = std::array<int, 4>;
constexpr Rect kBlank{0, 0, 0, 0};

Rect drawn(const toolkit::Canvas& canvas) {
  const toolkit::testing::Geometry g = toolkit::testing::drawnPictureRect(canvas.ref());
  return {g.left, g.top, g.width, g.height};
}

// Serves /abpic/<n>.bmp from a table that a test may change; a missing entry
// answers with an HTML error page.
class ThumbnailTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    server.routes().Get(R"(/abpic/(\d+)\.bmp)", [this](const httplib::Request& request,
                                                       httplib::Response& response) {
      ++requests;
      std::lock_guard lock(mutex);
      const auto found = bodies.find(request.matches[1]);
      if (found == bodies.end()) {
        response.status = 404;
        response.set_content("<html><body><h1>404 Not Found</h1></body></html>", "text/html");
      } else {
        response.set_content(found->second, "image/bmp");
      }
    });
    server.start();
  }

  void serve(const std::string& number, std::string body) {
    std::lock_guard lock(mutex);
    bodies[number] = std::move(body);
  }

  std::mutex mutex;
  std::map<std::string, std::string> bodies;
  std::atomic<int> requests{0};
  testsupport::LocalServer server;  // last, so it stops before what it serves goes
};

TEST_F(ThumbnailTest, EveryCellShowsItsOwnThumbnailAndAnErrorPageNone) {
  serve("1", bmp(100, 80));
  serve("2", bmp(200, 100));
  serve("3", bmp(40, 40));
  layOut(4, server.url("/abpic/"));  // 4 answers with an error page

  loadThumbnails(*state, controls);

  EXPECT_EQ(state->finishedWorkers.load(), 10);
  EXPECT_EQ(requests.load(), 4);
  const Rect expected[] = {{25, 31, 100, 80}, {0, 33, 150, 75}, {55, 51, 40, 40}, kBlank};
  for (std::int32_t n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(canvas(n).pictureMode(), toolkit::PictureMode::Centred);
    EXPECT_EQ(drawn(canvas(n)), expected[n - 1]);
  }
}

TEST_F(ThumbnailTest, ReloadFetchesTheFocusedCellAgain) {
  serve("1", bmp(100, 80));
  serve("2", bmp(100, 80));
  layOut(2, server.url("/abpic/"));
  loadThumbnails(*state, controls);
  requests = 0;

  reloadThumbnail(*state, controls);  // no cell clicked yet
  EXPECT_EQ(requests.load(), 0);

  serve("2", bmp(200, 100));
  menuChoice = [this](const std::vector<toolkit::ControlRef>&) {
    return controls.reloadItem.ref();
  };
  toolkit::testing::releaseRight(canvas(2).ref());
  EXPECT_EQ(requests.load(), 1);
  EXPECT_EQ(drawn(canvas(2)), (Rect{0, 33, 150, 75}));
  EXPECT_EQ(drawn(canvas(1)), (Rect{25, 31, 100, 80}));

  server.stop();
  reloadThumbnail(*state, controls);
  EXPECT_EQ(drawn(canvas(2)), kBlank);
  EXPECT_EQ(drawn(canvas(1)), (Rect{25, 31, 100, 80}));
}

// A grid of 100,000 cells must not hold its thumbnails in memory: their bytes
// lie in an unnamed file in the temporary folder, painting draws them from
// there without fetching again, and the next album's grid lets the file go.
TEST_F(ThumbnailTest, ThumbnailsLieOnDiskUntilTheGridIsReplaced) {
  const testsupport::TempFolder folder;
  const testsupport::ScopedVariable temporaryFolder("TMPDIR", folder.path().c_str());
  serve("1", bmp(100, 80));
  serve("2", bmp(40, 40));
  layOut(2, server.url("/abpic/"));
  loadThumbnails(*state, controls);
  EXPECT_EQ(folder.openFileBytes(), bmp(100, 80).size() + bmp(40, 40).size());

  requests = 0;
  EXPECT_EQ(drawn(canvas(1)), (Rect{25, 31, 100, 80}));
  EXPECT_EQ(drawn(canvas(2)), (Rect{55, 51, 40, 40}));
  EXPECT_EQ(requests.load(), 0);

  layOut(1, server.url("/abpic/"));
  EXPECT_EQ(folder.openFileBytes(), 0U);
}

}  // namespace
}  // namespace pixvane::browser
