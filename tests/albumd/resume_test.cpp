// Pictures can be resumed: every picture answer names its version (ETag,
// Last-Modified), and a Range from a byte on gets the rest, unless If-Range
// names another version. The same for pictures in memory, generated ones and
// files of a folder tree.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

#include "albumd/byte_range.h"
#include "albumd/folder_content.h"
#include "tests/albumd/running_server.h"
#include "tests/support/temp_folder.h"

namespace pixvane::albumd {
namespace {

namespace fs = std::filesystem;
using testing::RunningServer;

void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Byte i is seed plus i mod 251, so contents made with different seeds or sizes differ, and a
// range starting at the wrong offset shows up as wrong bytes.
std::string fileBytes(std::size_t size, char seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i % 251);
  return bytes;
}

// A file tree with owner "alice", album "album", picture "p.jpg".
struct Tree {
  testsupport::TempFolder root;
  // Initialised from root, which is declared first and so already exists when this path is built.
  fs::path picture = root.path() / "alice" / "album" / "p.jpg";
};

struct Served {
  std::string kind;
  Content content;
  std::string path;   // a full-size picture's
  std::string whole;  // its bytes
};

// One full-size picture for each kind of content, with its expected bytes. The generated picture's
// bytes are read through slice so that they include its stamp. The file is written before
// loadFolderTree so the loader sees it, and the tree must outlive the returned content.
std::vector<Served> everyKind(const Tree& tree) {
  std::vector<Served> served;
  served.push_back(
      {"memory", testing::testContent(), "/demo/pic/item/one/1.jpg", testing::fullBytes(2, 0)});
  Content generated = testing::generatedContent("gen", {3});
  const Body body = generated.owners[0].albums[0].pictures[1].source->body(PictureSize::Full);
  served.push_back(
      {"generated", std::move(generated), "/gen/pic/item/g3/0002.jpg", body.slice(0, body.size())});
  writeFile(tree.picture, fileBytes(5000, 'a'));
  served.push_back({"folder tree", Content{loadFolderTree(tree.root.path()).owners},
                    "/alice/pic/item/album/p.jpg", fileBytes(5000, 'a')});
  return served;
}

// For each kind, a plain GET must give 200, "Accept-Ranges: bytes", a quoted ETag and a
// Last-Modified date. Then a range from a third of the way in is requested. For 5000 bytes this
// starts at byte 1666 and gives "bytes 1666-4999/5000".
TEST(ResumeTest, ARangeGetsTheRestOfTheSameVersion) {
  const Tree tree;
  for (Served& served : everyKind(tree)) {
    SCOPED_TRACE(served.kind);
    const std::size_t size = served.whole.size();
    const RunningServer running({}, std::move(served.content));
    const httplib::Result plain = running.get(served.path);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->status, 200);
    EXPECT_EQ(plain->body, served.whole);
    EXPECT_EQ(plain->get_header_value("Accept-Ranges"), "bytes");
    const std::string etag = plain->get_header_value("ETag");
    const std::string modified = plain->get_header_value("Last-Modified");
    ASSERT_GT(etag.size(), 2u);
    EXPECT_EQ(etag.front(), '"');
    EXPECT_EQ(etag.back(), '"');
    EXPECT_FALSE(modified.empty());

    const std::size_t from = size / 3;
    const std::string rest = "bytes=" + std::to_string(from) + "-";
    const std::string restRange = "bytes " + std::to_string(from) + "-" + std::to_string(size - 1) +
                                  "/" + std::to_string(size);
    const struct {
      httplib::Headers headers;
      int status;
      std::string body;
      std::string contentRange;
    } cases[] = {
        {{{"Range", rest}}, 206, served.whole.substr(from), restRange},
        {{{"Range", rest}, {"If-Range", etag}}, 206, served.whole.substr(from), restRange},
        {{{"Range", rest}, {"If-Range", modified}}, 206, served.whole.substr(from), restRange},
        {{{"Range", rest}, {"If-Range", "\"another\""}}, 200, served.whole, ""},
        {{{"Range", rest}, {"If-Range", "W/" + etag}}, 200, served.whole, ""},
        {{{"Range", "bytes=" + std::to_string(size) + "-"}},
         416,
         "",
         "bytes */" + std::to_string(size)},
    };
    for (const auto& c : cases) {
      // The trace shows the first header's value and how many headers were sent.
      SCOPED_TRACE(c.headers.begin()->second + " " + std::to_string(c.headers.size()));
      const httplib::Result result = running.client().Get(served.path.c_str(), c.headers);
      ASSERT_TRUE(result);
      EXPECT_EQ(result->status, c.status);
      EXPECT_EQ(result->body, c.body);
      EXPECT_EQ(result->get_header_value("Content-Range"), c.contentRange);
      EXPECT_EQ(result->get_header_value("ETag"), etag);
      EXPECT_EQ(result->get_header_value("Last-Modified"), modified);
    }
  }
}

// Each of the four addresses, both files under both picture routes, must keep its ETag from one
// request to the next, and no two addresses may share a tag.
TEST(ResumeTest, EveryPictureAnswerNamesItsOwnVersion) {
  const RunningServer running({}, testing::generatedContent("gen", {2}));
  std::set<std::string> tags;
  for (const char* path : {"/gen/pic/item/g2/0001.jpg", "/gen/pic/item/g2/0002.jpg",
                           "/gen/abpic/item/g2/0001.jpg", "/gen/abpic/item/g2/0002.jpg"}) {
    SCOPED_TRACE(path);
    const httplib::Result first = running.get(path);
    const httplib::Result again = running.get(path);
    ASSERT_TRUE(first && again);
    EXPECT_FALSE(first->get_header_value("Last-Modified").empty());
    EXPECT_EQ(first->get_header_value("ETag"), again->get_header_value("ETag"));
    tags.insert(first->get_header_value("ETag"));
  }
  EXPECT_EQ(tags.size(), 4u);
  // Listing pages are no pictures: they change with the listing options.
  EXPECT_FALSE(running.get("/gen/album")->has_header("ETag"));
}

// After the file is rewritten, a Range request with the old ETag in If-Range must get the whole
// new file with 200 and a new ETag.
TEST(ResumeTest, AFileChangedSinceIsSentWhole) {
  const Tree tree;
  writeFile(tree.picture, fileBytes(5000, 'a'));
  const auto then = fs::file_time_type::clock::now() - std::chrono::hours(24);
  // Setting the write time a day back makes the rewrite's time certain to differ from it, even
  // where file times are coarse. This time is also what Last-Modified must report, through
  // httpDate.
  fs::last_write_time(tree.picture, then);
  const RunningServer running({}, Content{loadFolderTree(tree.root.path()).owners});
  const std::string path = "/alice/pic/item/album/p.jpg";
  const httplib::Result before = running.get(path);
  ASSERT_TRUE(before);
  EXPECT_EQ(before->get_header_value("Last-Modified"),
            httpDate(std::chrono::file_clock::to_sys(then)));

  writeFile(tree.picture, fileBytes(6000, 'b'));
  const httplib::Result after = running.client().Get(
      path.c_str(), {{"Range", "bytes=2000-"}, {"If-Range", before->get_header_value("ETag")}});
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 200);
  EXPECT_EQ(after->body, fileBytes(6000, 'b'));
  EXPECT_NE(after->get_header_value("ETag"), before->get_header_value("ETag"));
}

}  // namespace
}  // namespace pixvane::albumd
