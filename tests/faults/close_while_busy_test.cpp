// Closing the window during each kind of run: refused while busy; during
// the first page of a listing it ends the program at once, and during a
// download it asks first and ends it only on "停止并退出"; always with code 0
// and without a partial file under a picture's name.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/faults/fault_window.h"
#include "tests/faults/held_album.h"
#include "tests/support/temp_folder.h"
#include "toolkit/testing.h"

namespace pixvane::faults {
namespace {

namespace fs = std::filesystem;

constexpr int kPictures = 40;
constexpr int kHeldPicture = 3;
// A death-test child runs its test again from the start with its parent's
// environment; it finds the parent's folder here.
constexpr const char* kFolderVariable = "PIXVANE_FAULTS_CLOSE_FOLDER";

enum class Road { Albums, Pictures, Download };

constexpr const char* kBusy = "程序正忙，请稍后再关闭。";
constexpr const char* kQuestion = "正在下载图片，确定要停止下载并退出吗？";

struct ClosePhase {
  const char* name;
  const char* held;    // the address the run waits at; empty: while the grid is laid out
  Road road;           // how far the user goes
  const char* answer;  // the button pressed in the message that the close brings; "" is Esc
  bool endsProgram;    // else refused
};

void PrintTo(const ClosePhase& phase, std::ostream* out) { *out << phase.name; }

const ClosePhase kPhases[] = {
    {"AlbumListFirstPage", "/owner/album", Road::Albums, "", true},
    {"AlbumListPages", "/owner/album/index/0", Road::Albums, "", false},
    {"PictureListFirstPage", "/owner/album/a", Road::Pictures, "", true},
    {"PictureListPages", "/owner/album/a/index/0", Road::Pictures, "", false},
    {"GridLayout", "", Road::Pictures, "", false},
    {"Thumbnails", "/abpic/owner/a/3.jpg", Road::Pictures, "", false},
    {"DownloadStopAndExit", "/pic/owner/a/3.jpg", Road::Download, "停止并退出", true},
    {"DownloadGoOn", "/pic/owner/a/3.jpg", Road::Download, "继续下载", false},
    {"DownloadEsc", "/pic/owner/a/3.jpg", Road::Download, "", false},
};

class CloseWhileBusyTest : public FaultWindowTest,
                           public ::testing::WithParamInterface<ClosePhase> {
 protected:
  void travel(Road road, const fs::path& folder) {
    listAlbums("owner");
    if (road == Road::Albums) return;
    listPictures();
    if (road == Road::Pictures) return;
    downloadAllInto(folder);
  }

  // Whether the run is where this phase closes the window.
  bool atPhase(const ClosePhase& phase, const HeldAlbum& album) const {
    if (*phase.held == '\0') return !state->cellCanvases.empty() && !state->cellCanvases.back();
    // During a download, once every other picture is in place.
    const bool othersDone =
        phase.road != Road::Download || controls.progressBar.position() >= kPictures - 1;
    return album.waitingAt(phase.held) && othersDone;
  }
};

TEST_P(CloseWhileBusyTest, ClosesOnlyWhenNotBusyAndThenEndsAtOnceWithCodeZero) {
  const ClosePhase& phase = GetParam();
  HeldAlbum album(kPictures);
  if (*phase.held != '\0') album.hold(phase.held);
  useAlbumHost(album.host());

  std::optional<testsupport::TempFolder> ownFolder;
  fs::path folder;
  if (const char* parents = std::getenv(kFolderVariable)) {
    folder = parents;
  } else {
    folder = ownFolder.emplace().path();
    setenv(kFolderVariable, folder.c_str(), 1);
  }

  messageChoice = [&phase](const testsupport::ShownMessage& box) {
    // A child that ends the program tells its parent this way.
    if (phase.endsProgram && box.text == kQuestion) std::fputs("close question asked\n", stderr);
    return phase.answer;
  };
  bool tried = false;
  bool closed = false;
  duringRuns([&] {
    if (!atPhase(phase, album)) return false;
    tried = true;
    closed = toolkit::testing::requestWindowClose();
    album.release();
    return true;
  });

  if (phase.endsProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Without the test's end handler the program really ends.
    EXPECT_EXIT(
        {
          toolkit::testing::setEndHandler({});
          travel(phase.road, folder);
        },
        ::testing::ExitedWithCode(0), phase.road == Road::Download ? "close question asked" : "");
    unsetenv(kFolderVariable);
    // Every other picture was in place; the held one was not, and left nothing.
    EXPECT_EQ(album.savedIn(folder), phase.road == Road::Download ? kPictures - 1u : 0u);
    return;
  }

  unsetenv(kFolderVariable);
  travel(phase.road, folder);
  EXPECT_TRUE(tried);
  EXPECT_FALSE(closed);
  ASSERT_GE(messages.size(), 1u);
  EXPECT_FALSE(exitCode);
  // The refused close disturbed nothing: the run ended as it would have.
  EXPECT_EQ(controls.albumCombo.count(), 1);
  if (phase.road == Road::Download) {
    EXPECT_EQ(messages[0].text, kQuestion);
    EXPECT_EQ(messages[0].caption, "提示");
    EXPECT_EQ(messages[0].icon, toolkit::Icon::Question);
    EXPECT_EQ(messages[0].buttons, (std::vector<std::string>{"停止并退出", "继续下载"}));
    EXPECT_EQ(messages[0].safeAnswer, "继续下载");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, downloadMessage(kPictures, 0));
    EXPECT_EQ(album.savedIn(folder), std::size_t{kPictures});
  } else {
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, kBusy);
  }
  if (phase.road == Road::Pictures) {
    EXPECT_EQ(state->cellCanvases.size(), kPictures + 0u);
  }
  EXPECT_FALSE(state->busy);

  EXPECT_TRUE(toolkit::testing::requestWindowClose());
  EXPECT_EQ(exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Phases, CloseWhileBusyTest, ::testing::ValuesIn(kPhases),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace pixvane::faults
