/*
 * Sets up album server tests: a fixed content for one owner, options with two-entry listing pages,
 * and a server started for each test along with the requests the tests make of it. body, status
 * and listing all go through get, which builds a fresh loopback client for each request with a
 * five-second read timeout. listing first reads the base page for its announced page count, then
 * fetches each numbered index page in turn. Picture bytes are built from the picture's album and
 * picture indices, so a test can tell from an answer which picture it got.
 */
#include "tests/albumd/running_server.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "albumd/generated_content.h"
#include "albumd/picture_art.h"
#include "tests/albumd/page_reading.h"

namespace pixvane::albumd::testing {

// The album and picture indices are written in decimal, so album 1, picture 2 gives "full 1.2" and
// the thumbnail gives "thumbnail 1.2".
std::string fullBytes(std::size_t album, std::size_t picture) {
  return "full " + std::to_string(album) + "." + std::to_string(picture);
}

std::string thumbnailBytes(std::size_t album, std::size_t picture) {
  return "thumbnail " + std::to_string(album) + "." + std::to_string(picture);
}

Content testContent() {
  const std::vector<std::pair<Text, std::vector<Text>>> albums = {
      {gbk("风景"), {"0001.jpg", "0002.jpg", "0003.jpg", "0004.jpg", "0005.jpg"}},
      {"odd", {"a b.jpg", "a.b.jpg", "same.jpg", "same.jpg", gbk("图片.jpg"), "diving", "x%y#z"}},
      {"one", {"1.jpg"}},
      {"empty", {}},
      {"div", {"d.jpg"}},
  };
  Owner owner{"demo", {}};
  for (const auto& [id, files] : albums) {
    Album album(id, id);
    for (const Text& file : files) {
      // a is the index the album will get when it is pushed below, and p is the picture's index
      // before addPicture. The two "same.jpg" entries of "odd" are a = 1 with p = 2 and p = 3, so
      // they hold different bytes.
      const std::size_t a = owner.albums.size();
      const std::size_t p = album.pictures.size();
      album.addPicture(file, pictureNameOf(file),
                       std::make_shared<MemoryPicture>(fullBytes(a, p), thumbnailBytes(a, p)));
    }
    owner.albums.push_back(std::move(album));
  }
  return Content{{std::move(owner)}};
}

Content generatedContent(const Text& owner, const std::vector<std::size_t>& albumSizes) {
  // The calling thread claims Qt's main thread before generatedOwner paints, as the header
  // requires.
  claimQtMainThread();
  return Content{{generatedOwner(owner, albumSizes, false)}};
}

ServerOptions smallPages() {
  ServerOptions options;
  options.listing.pageSize = 2;
  return options;
}

ServerOptions with(const std::function<void(ServerOptions&)>& change) {
  // Changes are applied on top of smallPages, so any test built this way also lists two entries a
  // page unless it changes that.
  ServerOptions options = smallPages();
  change(options);
  return options;
}

RunningServer::RunningServer(ServerOptions options, Content content)
    : server_(std::move(content), std::move(options)) {
  // A failed start counts as a test failure but the object is still built, and later requests then
  // get no answer.
  EXPECT_TRUE(server_.start());
}

httplib::Client RunningServer::client() const {
  httplib::Client client("127.0.0.1", server_.port());
  // The read timeout of 5 seconds makes a stalled server fail the request instead of hanging the
  // test.
  client.set_read_timeout(5);
  return client;
}

std::string RunningServer::body(const std::string& path) const {
  const httplib::Result result = get(path);
  EXPECT_TRUE(result) << path;
  // Returns early so that a missing result is never dereferenced.
  if (!result) return {};
  EXPECT_EQ(result->status, 200) << path;
  return result->body;
}

int RunningServer::status(const std::string& path) const {
  const httplib::Result result = get(path);
  return result ? result->status : -1;
}

std::string RunningServer::listing(const std::string& base) const {
  // Pages are numbered from 0, so a count of 3 fetches /index/0 to /index/2. A count of zero or
  // less fetches nothing and joins to an empty string.
  const std::int64_t pages = announcedPages(body(base));
  std::string joined;
  for (std::int64_t n = 0; n < pages; ++n) {
    joined += fragmentOf(body(base + "/index/" + std::to_string(n)));
  }
  return joined;
}

std::string RunningServer::origin() const {
  return "http://127.0.0.1:" + std::to_string(server_.port());
}

}  // namespace pixvane::albumd::testing
