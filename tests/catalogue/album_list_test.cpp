// The album list in the real window against a loopback listing server.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/catalogue/catalogue_window_test.h"
#include "tests/catalogue/listing_server.h"
#include "tests/platform/loopback_routes.h"
#include "tests/support/local_server.h"
#include "toolkit/runtime/window_thread.h"
#include "toolkit/testing.h"

namespace pixvane::catalogue::testing {
namespace {

using namespace std::chrono_literals;
using Texts = std::vector<std::string>;

class AlbumListTest : public CatalogueWindowTest {
 protected:
  void listFor(const std::string& typed) {
    controls.userNameEdit.setText(typed);
    toolkit::testing::click(controls.listAlbumsButton.ref());
  }
};

TEST_F(AlbumListTest, ListsTheAlbumsOfEveryPageInListingOrder) {
  ListingServer server;
  std::int64_t maximumWhilePagesLoad = -1;
  server.set("/owner/album", listingPage(1, ""));
  // Page 0 answers last, so its worker finishes after page 1's.
  server.set("/owner/album/index/0",
             listingPage(1, albumEntry("/owner/trip", gbk("旅行"), "12") +
                                albumEntry("/owner/empty", "Empty", "")),
             300ms);
  server.set("/owner/album/index/1", listingPage(1, albumEntry("/owner/misc", "Misc", gbk("许多"))),
             0ms, [&] { maximumWhilePagesLoad = controls.progressBar.maximum(); });
  useAlbumHost(server.host());

  listFor("owner");

  const std::string base = "http://" + server.host();
  EXPECT_EQ(state->albumUrls,
            (Texts{base + "/owner/trip", base + "/owner/empty", base + "/owner/misc"}));
  EXPECT_EQ(state->albumNames, (Texts{gbk("旅行"), "Empty", "Misc"}));
  EXPECT_EQ(state->albumCounts, (Texts{"12", "", gbk("许多")}));
  EXPECT_EQ(albumEntries(), (Texts{gbk("旅行(12)"), "Empty()", gbk("Misc(许多)")}));
  EXPECT_EQ(albumEntryData(), (std::vector<std::int64_t>{12, 0, 0}));
  EXPECT_EQ(controls.albumCombo.selected(), 0);
  EXPECT_TRUE(controls.listPicturesButton.isEnabled());
  EXPECT_EQ(maximumWhilePagesLoad, 2);
  EXPECT_EQ(controls.progressBar.maximum(), 6);
  EXPECT_EQ(controls.progressBar.position(), 0);
  EXPECT_FALSE(state->busy);
  EXPECT_TRUE(messages.empty());

  Texts targets = server.targets();
  ASSERT_EQ(targets.size(), 3u);
  EXPECT_EQ(targets[0], "/owner/album");
  std::sort(targets.begin() + 1, targets.end());
  EXPECT_EQ(targets[1], "/owner/album/index/0");
  EXPECT_EQ(targets[2], "/owner/album/index/1");
}

TEST_F(AlbumListTest, APageThatCannotBeReadContributesNothing) {
  ListingServer server;
  server.set("/owner/album", listingPage(1, ""));
  server.set("/owner/album/index/0", listingPage(1, albumEntry("/owner/a", "A", "1")));
  useAlbumHost(server.host());  // page 1 is not there

  listFor("owner");

  EXPECT_EQ(state->albumNames, Texts{"A"});
  EXPECT_EQ(albumEntries(), Texts{"A(1)"});
}

TEST_F(AlbumListTest, AnOwnerWithoutAlbumsEmptiesTheListAndDisablesListPictures) {
  ListingServer server;
  server.set("/nobody/album", listingPage(-1, ""));
  server.set("/nobody/album/index/0", listingPage(-1, ""));
  useAlbumHost(server.host());
  state->albumUrls = {"http://old/album"};
  controls.albumCombo.addItem("old(1)", 1);
  controls.listPicturesButton.setEnabled(true);

  listFor("nobody");

  EXPECT_TRUE(state->albumUrls.empty());
  EXPECT_EQ(controls.albumCombo.count(), 0);
  EXPECT_FALSE(controls.listPicturesButton.isEnabled());
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(server.targets(), (Texts{"/nobody/album", "/nobody/album/index/0"}));
}

TEST_F(AlbumListTest, FieldsMissingAfterTheLastNameOrCountGiveEmptyTexts) {
  ListingServer server;
  const std::string page =
      listingPage(-1, R"(purl:"/o/a" pname:"A" pnum:"5" purl:"/o/b" pname:"B" purl:"/o/c")");
  server.set("/owner/album", page);
  server.set("/owner/album/index/0", page);
  useAlbumHost(server.host());

  listFor("owner");

  EXPECT_EQ(state->albumNames, (Texts{"A", "B", ""}));
  EXPECT_EQ(state->albumCounts, (Texts{"5", "", ""}));
  EXPECT_EQ(albumEntries(), (Texts{"A(5)", "B()", "()"}));
  EXPECT_EQ(albumEntryData(), (std::vector<std::int64_t>{5, 0, 0}));
}

TEST_F(AlbumListTest, TheTrimmedUserNameIsOnePathSegment) {
  const struct {
    const char* what;
    std::string typed;
    std::string firstTarget;
  } cases[] = {
      {"ASCII spaces around", "  owner   ", "/owner/album"},
      {"full-width spaces around", "\xA1\xA1owner \xA1\xA1", "/owner/album"},
      {"a space inside", "own er", "/own%20er/album"},
      {"address characters", "a/b?c#d%e", "/a%2Fb%3Fc%23d%25e/album"},
      {"code page 936", gbk("张三"), "/%D5%C5%C8%FD/album"},
  };
  ListingServer server;
  useAlbumHost(server.host());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = server.targets().size();
    listFor(c.typed);
    // The server has no such owner: its 404 ends the listing at the first page.
    const Texts targets = server.targets();
    ASSERT_EQ(targets.size(), before + 1);
    EXPECT_EQ(targets[before], c.firstTarget);
  }
}

TEST_F(AlbumListTest, AnEmptyUserNameIsAskedForAndChangesNothing) {
  ListingServer server;
  useAlbumHost(server.host());
  state->albumUrls = {"http://old/album"};
  controls.albumCombo.addItem("old(1)", 1);
  controls.albumCombo.select(0);
  controls.listPicturesButton.setEnabled(true);

  for (const std::string typed : {"", "   ", "\xA1\xA1 \xA1\xA1"}) {
    SCOPED_TRACE(typed);
    messages.clear();
    listFor(typed);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "请输入百度用户名。");
    EXPECT_EQ(messages[0].caption, "提示");
    EXPECT_EQ(messages[0].icon, toolkit::Icon::Information);
  }
  EXPECT_TRUE(server.targets().empty());
  EXPECT_EQ(state->albumUrls, Texts{"http://old/album"});
  EXPECT_EQ(albumEntries(), Texts{"old(1)"});
  EXPECT_TRUE(controls.listPicturesButton.isEnabled());
}

TEST_F(AlbumListTest, ListingsStartedWhileTheAlbumListWaitsAreRefused) {
  ListingServer server;
  // Albums of an earlier listing: ListPicturesButton is live.
  state->albumUrls = {"http://" + server.host() + "/old/a"};
  state->albumCounts = {"3"};
  controls.albumCombo.addItem("a(3)", 3);
  controls.albumCombo.select(0);
  controls.listPicturesButton.setEnabled(true);
  // While the window thread waits for the first page, and again while it
  // waits for the page workers, the user clicks and presses Enter.
  const auto clickEverything = [this] {
    toolkit::runOnWindowThread([this] {
      toolkit::testing::click(controls.listAlbumsButton.ref());
      toolkit::testing::releaseKey(controls.userNameEdit.ref(), toolkit::Key::Enter);
      toolkit::testing::click(controls.listPicturesButton.ref());
    });
  };
  server.set("/owner/album", listingPage(-1, ""), 0ms, clickEverything);
  server.set("/owner/album/index/0", listingPage(-1, albumEntry("/owner/new", "New", "1")), 0ms,
             clickEverything);
  useAlbumHost(server.host());

  listFor("owner");

  ASSERT_EQ(messages.size(), 6u);
  for (const auto& message : messages) EXPECT_EQ(message.text, "程序正忙，请稍后再试。");
  EXPECT_EQ(server.targets(), (Texts{"/owner/album", "/owner/album/index/0"}));
  EXPECT_EQ(albumEntries(), Texts{"New(1)"});
}

// A listing that could not be read says why, with the warning icon, and the
// lists are left as after any listing that found nothing.
TEST_F(AlbumListTest, AListingThatCannotBeReadSaysWhy) {
  ListingServer server;  // knows no owner: 404
  std::string down;
  {
    testsupport::LocalServer closed;
    closed.start();
    down = closed.host();
  }
  const struct {
    std::string host;
    const char* message;
  } cases[] = {
      {server.host(), "无法读取相册列表：服务器返回404。"},
      {down, "无法读取相册列表：无法连接服务器。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    messages.clear();
    state->albumUrls = {"http://old/album"};
    controls.albumCombo.addItem("old(1)", 1);
    controls.listPicturesButton.setEnabled(true);
    useAlbumHost(c.host);

    listFor("nobody");

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, c.message);
    EXPECT_EQ(messages[0].caption, "提示");
    EXPECT_EQ(messages[0].icon, toolkit::Icon::Warning);
    EXPECT_TRUE(state->albumUrls.empty());
    EXPECT_EQ(controls.albumCombo.count(), 0);
    EXPECT_FALSE(controls.listPicturesButton.isEnabled());
  }
  EXPECT_EQ(server.targets(), Texts{"/nobody/album"});
}

// Esc ends a listing at once: no page more is asked for, those on their way
// are given up, and what came is listed.
TEST_F(AlbumListTest, EscStopsTheListingAndListsWhatCame) {
  ListingServer server;
  testsupport::Gate never;  // opened only once the listing has ended
  // Page 0 is read beside page 1, so Esc waits until page 0 has come, or it
  // would be given up as a page on its way.
  const auto pageZeroCame = [this] {
    for (auto waited = 0ms; waited < 20s; waited += 5ms) {
      {
        const std::lock_guard lock(*state->stateLock);
        if (!state->pageFragments[0].empty()) return;
      }
      std::this_thread::sleep_for(5ms);
    }
  };
  server.set("/owner/album", listingPage(19, ""));
  server.set("/owner/album/index/0", listingPage(19, albumEntry("/owner/a", "A", "1")));
  for (int page = 1; page < 20; ++page) {
    server.set("/owner/album/index/" + std::to_string(page),
               listingPage(19, albumEntry("/owner/late", "Late", "1")), 0ms,
               [this, page, &never, &pageZeroCame] {
                 if (page == 1) {
                   pageZeroCame();
                   toolkit::runOnWindowThread([this] {
                     toolkit::testing::pressKey(controls.userNameEdit.ref(), toolkit::Key::Escape);
                   });
                 }
                 never.wait();
               });
  }
  useAlbumHost(server.host());

  listFor("owner");
  never.open();

  EXPECT_EQ(albumEntries(), Texts{"A(1)"});
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(state->busy);
  // The first page and at most eleven of the twenty: the ten workers' first
  // claims, and one more by the worker whose page 0 answered before Esc.
  EXPECT_LE(server.targets().size(), 12u);
}

}  // namespace
}  // namespace pixvane::catalogue::testing
