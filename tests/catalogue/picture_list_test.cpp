// The picture list in the real window against a loopback listing server. The
// grid's steps are recorded here; the grid itself is the browser's.

#include "catalogue/picture_list.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "tests/catalogue/catalogue_window_test.h"
#include "tests/catalogue/listing_server.h"
#include "toolkit/runtime/window_thread.h"
#include "toolkit/testing.h"

namespace pixvane::catalogue::testing {
namespace {

using namespace std::chrono_literals;
using Texts = std::vector<std::string>;

// One album to offer: its path below the host and its count text as the combo shows it.
struct Album {
  std::string path;  // below the host
  std::string count;
};

// What the window looked like when the grid was laid out.
struct AtLayout {
  bool busy = false;
  // -1 marks a value that was never recorded, for tests in which layoutGrid does not run.
  std::int32_t pictureCount = -1;
  std::int64_t maximum = -1;
  std::int64_t position = -1;
  std::size_t records = 0;
  std::vector<bool> enabled;  // the five buttons and the scroll bar
};

class PictureListTest : public CatalogueWindowTest {
 protected:
  // The albums as a finished album list leaves them, entry 0 selected.
  void offerAlbums(const std::string& host, const std::vector<Album>& albums) {
    // Fills the same parallel vectors a finished album list would, plus a combo entry
    // "path(count)" whose item data is the count as platform::integerValue reads it.
    for (const Album& album : albums) {
      state->albumUrls.push_back("http://" + host + album.path);
      state->albumNames.push_back(album.path);
      state->albumCounts.push_back(album.count);
      controls.albumCombo.addItem(album.path + "(" + album.count + ")",
                                  platform::integerValue(album.count));
    }
    // listPictures works on the selected entry, so one has to be selected before it runs.
    controls.albumCombo.select(0);
  }

  // The six controls a run disables, in the order enabledStates reports them; the last one is the
  // grid's scroll bar.
  std::vector<toolkit::Handle> guarded() const {
    return {
        controls.listAlbumsButton,  controls.listPicturesButton, controls.downloadSelectedButton,
        controls.downloadAllButton, controls.exitButton,         controls.gridScrollBar};
  }

  std::vector<bool> enabledStates() const {
    std::vector<bool> states;
    for (const toolkit::Handle& control : guarded()) states.push_back(control.isEnabled());
    return states;
  }

  void listPictures() {
    // Each grid hook only records its own name, so tests see which grid steps ran and in what
    // order. layoutGrid also takes a snapshot of the window at that moment.
    const GridSteps grid{
        .resetGridView = [this] { steps.push_back("resetGridView"); },
        .clearGrid = [this] { steps.push_back("clearGrid"); },
        .layoutGrid =
            [this] {
              steps.push_back("layoutGrid");
              atLayout = {state->busy,
                          state->pictureCount,
                          controls.progressBar.maximum(),
                          controls.progressBar.position(),
                          state->pictureThumbUrls.size(),
                          enabledStates()};
              controls.progressBar.setPosition(0);
            },
        .loadThumbnails =
            [this] {
              steps.push_back("loadThumbnails");
              // Recorded to show whether the run still holds the busy flag when the thumbnails
              // start loading.
              busyWhileThumbnailsLoad = state->busy;
            },
    };
    catalogue::listPictures(*state, controls, grid);
  }

  Texts steps;
  AtLayout atLayout;
  bool busyWhileThumbnailsLoad = false;
};

std::string thumbnailOf(int i) { return "http://img/u/abpic/item/" + std::to_string(i) + ".jpg"; }
std::string fullOf(int i) { return "http://img/u/pic/item/" + std::to_string(i) + ".jpg"; }
// The names carry code page 936 bytes, so they are compared byte for byte as stored.
std::string nameOf(int i) { return gbk("图") + std::to_string(i); }

// Pictures first..last-1 with names for the first `named` of them.
std::string pictureEntries(int first, int last, int named) {
  std::string entries;
  for (int i = first; i < last; ++i) {
    // Pictures past `named` are written as a bare psrc without a pname, so the name matches run
    // out before the sources do.
    entries += i - first < named ? pictureEntry(thumbnailOf(i), nameOf(i))
                                 : "<p>psrc:\"" + thumbnailOf(i) + "\"</p>";
  }
  return entries;
}

TEST_F(PictureListTest, BuildsOneRecordPerPictureInListingOrder) {
  ListingServer server;
  offerAlbums(server.host(), {{"/u/forty", "40"}, {"/u/other", "3"}});
  // The pager's last page is 2, so the run reads index pages 0 to 2, holding 14, 14 and 12
  // pictures.
  server.set("/u/forty", listingPage(2, ""));
  // Page 0 answers last, and meanwhile another album is selected: the run
  // keeps the album it started with.
  server.set("/u/forty/index/0", listingPage(2, pictureEntries(0, 14, 14)), 300ms,
             [this] { controls.albumCombo.select(1); });
  server.set("/u/forty/index/1", listingPage(2, pictureEntries(14, 28, 14)));
  server.set("/u/forty/index/2", listingPage(2, pictureEntries(28, 40, 12)));
  useAlbumHost(server.host());

  listPictures();

  EXPECT_EQ(steps, (Texts{"resetGridView", "clearGrid", "layoutGrid", "loadThumbnails"}));
  EXPECT_TRUE(atLayout.busy);
  EXPECT_EQ(atLayout.pictureCount, 40);
  // The maximum is pages + 2 × records and the position at layout is pages + records: 3 + 80 = 83
  // and 3 + 40 = 43.
  EXPECT_EQ(atLayout.maximum, 83);
  EXPECT_EQ(atLayout.position, 43);  // three pages and forty records
  EXPECT_EQ(atLayout.records, 40u);
  // All six guarded controls are disabled while the grid is laid out.
  EXPECT_EQ(atLayout.enabled, std::vector<bool>(6, false));
  EXPECT_TRUE(busyWhileThumbnailsLoad);

  ASSERT_EQ(state->pictureThumbUrls.size(), 40u);
  ASSERT_EQ(state->pictureFullUrls.size(), 40u);
  ASSERT_EQ(state->pictureNames.size(), 40u);
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(state->pictureThumbUrls[i], thumbnailOf(i));
    EXPECT_EQ(state->pictureFullUrls[i], fullOf(i));
    EXPECT_EQ(state->pictureNames[i], nameOf(i));
  }
  // The base address stays the first album's even though entry 1 was selected during the run.
  EXPECT_EQ(state->listingBaseUrl, "http://" + server.host() + "/u/forty");
  EXPECT_FALSE(state->busy);
  // The scroll bar is the grid's to enable.
  EXPECT_EQ(enabledStates(), (std::vector<bool>{true, true, true, true, true, false}));
  EXPECT_TRUE(messages.empty());
}

TEST_F(PictureListTest, TheRecordsThatExistDecideThePictureCount) {
  // The picture count follows the parsed records, not the count text: 5 advertised with 3 listed
  // gives 3. With one page, 3 records give a maximum of 1 + 6 = 7 and a position of 1 + 3 = 4.
  const struct {
    const char* what;
    std::string count;
    int pictures;
    int named;
    std::int32_t pictureCount;
    std::int64_t maximum;
    std::int64_t positionAtLayout;
    bool downloads;
  } cases[] = {
      {"fewer records than the count", "5", 3, 3, 3, 7, 4, true},
      {"more records than the count", "2", 4, 4, 4, 9, 5, true},
      {"fewer names than records", "3", 3, 1, 3, 7, 4, true},
      {"no records", "4", 0, 0, 0, 1, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh server and a cleared album list each time, so offerAlbums leaves the case's album as
    // the only entry, at index 0.
    ListingServer server;
    state->albumUrls.clear();
    state->albumCounts.clear();
    controls.albumCombo.clear();
    offerAlbums(server.host(), {{"/u/a", c.count}});
    // Without a pager link the listing is a single page, so the same body is served at the base
    // path and at index 0.
    const std::string page = listingPage(-1, pictureEntries(0, c.pictures, c.named));
    server.set("/u/a", page);
    server.set("/u/a/index/0", page);
    useAlbumHost(server.host());

    listPictures();

    EXPECT_EQ(atLayout.pictureCount, c.pictureCount);
    EXPECT_EQ(atLayout.maximum, c.maximum);
    EXPECT_EQ(atLayout.position, c.positionAtLayout);
    EXPECT_EQ(state->pictureCount, c.pictureCount);
    ASSERT_EQ(state->pictureThumbUrls.size(), static_cast<std::size_t>(c.pictures));
    ASSERT_EQ(state->pictureNames.size(), static_cast<std::size_t>(c.pictures));
    for (int i = 0; i < c.pictures; ++i) {
      EXPECT_EQ(state->pictureThumbUrls[i], thumbnailOf(i));
      // Records past the named ones keep an empty name.
      EXPECT_EQ(state->pictureNames[i], i < c.named ? nameOf(i) : "");
    }
    EXPECT_EQ(controls.downloadSelectedButton.isEnabled(), c.downloads);
    EXPECT_EQ(controls.downloadAllButton.isEnabled(), c.downloads);
  }
}

// The album is gone from the server: no grid, and the user is told why.
TEST_F(PictureListTest, AnAlbumListingThatCannotBeReadSaysWhy) {
  ListingServer server;
  offerAlbums(server.host(), {{"/u/gone", "5"}});
  useAlbumHost(server.host());

  listPictures();

  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "无法读取图片列表：服务器返回404。");
  EXPECT_EQ(messages[0].icon, toolkit::Icon::Warning);
  EXPECT_EQ(state->pictureCount, 0);
  EXPECT_TRUE(state->pictureFullUrls.empty());
  EXPECT_FALSE(controls.downloadAllButton.isEnabled());
  // After the failure the list-pictures button is enabled again while download-all stays off.
  EXPECT_TRUE(controls.listPicturesButton.isEnabled());
  // Only the base page was asked for; its 404 ends the run before any index page is requested.
  EXPECT_EQ(server.targets(), Texts{"/u/gone"});
}

TEST_F(PictureListTest, AnAlbumWithoutPicturesChangesNothing) {
  ListingServer server;
  useAlbumHost(server.host());
  // An empty count, an unreadable one and a negative one all count as no pictures, the same as
  // "0".
  for (const std::string count : {"0", "", "none", "-3"}) {
    SCOPED_TRACE(count);
    state->albumUrls.clear();
    state->albumCounts.clear();
    controls.albumCombo.clear();
    offerAlbums(server.host(), {{"/u/a", count}});
    state->pictureThumbUrls = {"old"};
    state->pictureCount = 1;
    controls.downloadAllButton.setEnabled(true);
    steps.clear();
    messages.clear();

    listPictures();

    // Only the view is reset: no grid work, no records changed, and the buttons left as they were.
    EXPECT_EQ(steps, Texts{"resetGridView"});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "该相册还没有图片。");
    EXPECT_EQ(messages[0].caption, "提示");
    EXPECT_EQ(state->pictureThumbUrls, Texts{"old"});
    EXPECT_EQ(state->pictureCount, 1);
    EXPECT_TRUE(controls.listAlbumsButton.isEnabled());
    EXPECT_TRUE(controls.downloadAllButton.isEnabled());
  }
  // No request reaches the server for any of the four counts.
  EXPECT_TRUE(server.targets().empty());
}

TEST_F(PictureListTest, WithoutASelectedAlbumOnlyTheViewIsReset) {
  ListingServer server;
  offerAlbums(server.host(), {{"/u/a", "3"}});
  // select(-1) leaves no entry selected.
  controls.albumCombo.select(-1);
  useAlbumHost(server.host());

  listPictures();

  EXPECT_EQ(steps, Texts{"resetGridView"});
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(server.targets().empty());
}

TEST_F(PictureListTest, ListingsStartedWhileTheFirstPageIsReadAreRefused) {
  ListingServer server;
  offerAlbums(server.host(), {{"/u/a", "2"}});
  const std::string page = listingPage(-1, pictureEntries(0, 2, 2));
  // The window thread waits for this page; the album list (Enter in the user
  // name) and a refresh come in through that wait.
  server.set("/u/a", page, 0ms, [this] {
    toolkit::runOnWindowThread([this] {
      toolkit::testing::releaseKey(controls.userNameEdit.ref(), toolkit::Key::Enter);
      listPictures();
    });
  });
  server.set("/u/a/index/0", page);
  useAlbumHost(server.host());
  controls.userNameEdit.setText("owner");

  listPictures();

  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "程序正忙，请稍后再试。");
  EXPECT_EQ(messages[1].text, "程序正忙，请稍后再试。");
  EXPECT_EQ(steps, (Texts{"resetGridView", "clearGrid", "layoutGrid", "loadThumbnails"}));
  // The refused album list left the one offered album in place.
  EXPECT_EQ(state->albumUrls.size(), 1u);
  EXPECT_EQ(controls.albumCombo.count(), 1);
  EXPECT_EQ(state->pictureThumbUrls, (Texts{thumbnailOf(0), thumbnailOf(1)}));
  // Only the first run's two pages are requested.
  EXPECT_EQ(server.targets(), (Texts{"/u/a", "/u/a/index/0"}));
}

}  // namespace
}  // namespace pixvane::catalogue::testing
