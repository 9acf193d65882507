// The whole road in the real window against the sample album service: list
// the albums and the pictures, check some cells, download them, then download
// everything into the same folder.

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/encoding.h"
#include "tests/support/album_service.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_test.h"
#include "toolkit/testing.h"

namespace pixvane::download {
namespace {

namespace fs = std::filesystem;
namespace testing = toolkit::testing;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

using WholeRoadTest = testsupport::WindowTest;

TEST_F(WholeRoadTest, SelectedThenAllIntoOneFolder) {
  // Eight pictures with awkward names: "photo 0001.jpg", "a.b.0002.jpg",
  // "0003", "same.jpg" twice, "图片0006.jpg", "same(1).jpg", and
  // "%44iving 0008.JPG" (an escape in the address stays in the name).
  testsupport::AlbumService service({"--owner", "owner", "--generated-album", "8", "--odd-names"});
  useAlbumHost(service.host());
  const core::Controls& c = controls;

  testing::typeText(c.userNameEdit.ref(), "owner");
  testing::click(c.listAlbumsButton.ref());
  ASSERT_EQ(c.albumCombo.count(), 1);
  testing::click(c.listPicturesButton.ref());
  ASSERT_EQ(state->pictureFullUrls.size(), 8u);
  ASSERT_EQ(state->cellCheckBoxes.size(), 8u);
  ASSERT_TRUE(messages.empty());

  testsupport::TempFolder folder;
  folderAnswers = {folder.path().string(), folder.path().string()};
  testing::click(state->cellCheckBoxes[1].ref());
  testing::click(state->cellCheckBoxes[5].ref());
  testing::click(c.downloadSelectedButton.ref());
  testing::click(c.downloadAllButton.ref());

  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "已成功下载2张图片。");
  EXPECT_EQ(messages[1].text, "已成功下载8张图片。");

  // Every picture as the service serves it, by its position in the album.
  httplib::Client client(service.host());
  std::vector<std::string> served;
  for (const auto& address : state->pictureFullUrls) {
    const std::string path = address.substr(("http://" + service.host()).size());
    const auto response = client.Get(path);
    ASSERT_TRUE(response && response->status == 200) << path;
    served.push_back(response->body);
  }
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    files[entry.path().filename().string()] = readFile(entry.path());
  }
  ASSERT_EQ(files.size(), 10u);
  // The two selected pictures were saved first; the second run numbered them.
  const std::map<std::string, std::size_t> numbered{{"a.b.0002.jpg", 1},     {"a(1).b.0002.jpg", 1},
                                                    {"图片0006.jpg", 5},     {"图片0006(1).jpg", 5},
                                                    {"photo 0001.jpg", 0},   {"0003", 2},
                                                    {"%44iving 0008.JPG", 7}};
  for (const auto& [name, index] : numbered) {
    EXPECT_TRUE(files.contains(name) && files.at(name) == served[index]) << name;
  }
  // "same.jpg" twice and "same(1).jpg": which one takes which number depends
  // on the order in which the workers finish, but none is lost.
  std::multiset<std::string> sameFiles, sameServed{served[3], served[4], served[6]};
  for (const auto& [name, bytes] : files) {
    if (name.starts_with("same")) sameFiles.insert(bytes);
  }
  EXPECT_TRUE(sameFiles == sameServed);
  EXPECT_TRUE(files.contains("same.jpg"));
  EXPECT_TRUE(files.contains("same(1).jpg"));
}

}  // namespace
}  // namespace pixvane::download
