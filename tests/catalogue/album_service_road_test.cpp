// From a user name to the records and cells of an album, in the real window
// against the sample album service.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/listing_records.h"
#include "tests/catalogue/catalogue_window_test.h"
#include "tests/catalogue/listing_server.h"
#include "tests/support/album_service.h"
#include "toolkit/testing.h"

namespace pixvane::catalogue::testing {
namespace {

using Texts = std::vector<std::string>;

class AlbumServiceRoadTest : public CatalogueWindowTest {
 protected:
  // Types the owner into the user-name edit and releases Enter on it, which starts an album list
  // through the window as a user would.
  void listAlbumsOf(const std::string& owner) {
    controls.userNameEdit.setText(owner);
    toolkit::testing::releaseKey(controls.userNameEdit.ref(), toolkit::Key::Enter);
  }
  // The index follows the order that albumEntries() reports.
  void listPicturesOfAlbum(int index) {
    controls.albumCombo.select(index);
    toolkit::testing::click(controls.listPicturesButton.ref());
  }
  // Records, cells and the download buttons all tell the same number.
  void expectPictures(std::size_t count) {
    EXPECT_EQ(state->pictureCount, static_cast<std::int32_t>(count));
    EXPECT_EQ(state->pictureThumbUrls.size(), count);
    EXPECT_EQ(state->pictureFullUrls.size(), count);
    EXPECT_EQ(state->pictureNames.size(), count);
    EXPECT_EQ(state->cellCanvases.size(), count);
    EXPECT_EQ(state->cellCheckBoxes.size(), count);
    // Download-all is enabled only when count > 0, so expectPictures(0) also checks that an empty
    // album leaves it disabled.
    EXPECT_EQ(controls.downloadAllButton.isEnabled(), count > 0);
  }
};

TEST_F(AlbumServiceRoadTest, ListsTheOwnersAlbumsAndTheirPagedPictures) {
  // With four pictures a page, the 12-picture album spans 3 listing pages, so both runs below
  // cross page boundaries.
  testsupport::AlbumService service({"--page-size", "4"});
  useAlbumHost(service.host());

  listAlbumsOf("demo");
  ASSERT_EQ(albumEntries(),
            (Texts{"Holiday(45)", "Small album(6)", gbk("风景照片(12)"), "Empty album(0)"}));
  // The third album's address ends in the code page 936 bytes of its name, compared as raw bytes.
  EXPECT_EQ(state->albumUrls[2], service.url("/demo/album/") + gbk("风景"));

  listPicturesOfAlbum(0);  // 45 pictures on 12 listing pages
  expectPictures(45);
  for (std::size_t i = 0; i < state->pictureThumbUrls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(state->pictureThumbUrls[i].find("/abpic/"), std::string::npos);
    // Each full-size address is derived from its thumbnail, and must differ from it, so every
    // thumbnail had an abpic segment to replace.
    EXPECT_EQ(state->pictureFullUrls[i], fullSizeUrl(state->pictureThumbUrls[i]));
    EXPECT_NE(state->pictureFullUrls[i], state->pictureThumbUrls[i]);
  }

  listPicturesOfAlbum(2);  // its address carries code page 936 bytes
  expectPictures(12);
  EXPECT_TRUE(messages.empty());
}

TEST_F(AlbumServiceRoadTest, CountsThatDisagreeWithTheListingFollowTheListing) {
  // An offset of 3 raises every advertised count above the real listing (6 becomes 9, 0 becomes
  // 3), so picture counts must come from the records.
  testsupport::AlbumService service({"--count-offset", "3", "--page-size", "5"});
  useAlbumHost(service.host());

  listAlbumsOf("demo");
  ASSERT_EQ(albumEntries(),
            (Texts{"Holiday(48)", "Small album(9)", gbk("风景照片(15)"), "Empty album(3)"}));

  listPicturesOfAlbum(1);
  expectPictures(6);
  listPicturesOfAlbum(3);
  // "Empty album(3)" still yields no records and disabled downloads.
  expectPictures(0);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace pixvane::catalogue::testing
