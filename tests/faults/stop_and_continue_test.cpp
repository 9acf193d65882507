// A download stopped with Esc while two pictures are still arriving: the bar
// stands at the pictures dealt with, the closing message offers "继续下载",
// and that saves exactly the two, under their own names.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/faults/fault_window.h"
#include "tests/faults/held_album.h"
#include "tests/support/temp_folder.h"
#include "toolkit/testing.h"

namespace pixvane::faults {
namespace {

constexpr int kPictures = 40;
constexpr int kHeld[] = {3, 7};

// The progress bar as the user sees it when a message comes up.
struct ShownBar {
  std::int64_t position, maximum;
  std::string text;
  friend bool operator==(const ShownBar&, const ShownBar&) = default;
};

void PrintTo(const ShownBar& bar, std::ostream* out) {
  *out << bar.position << " of " << bar.maximum << " \"" << bar.text << "\"";
}

class StopAndContinueTest : public FaultWindowTest {
 protected:
  ShownBar shownBar() const {
    return {controls.progressBar.position(), controls.progressBar.maximum(),
            toolkit::testing::progressShown(controls.progressBar.ref()).text};
  }
};

TEST_F(StopAndContinueTest, BarStandsAtThePicturesDealtWithAndContinueSavesTheRest) {
  HeldAlbum album(kPictures);
  for (const int n : kHeld) album.hold(album.picturePath(n));
  useAlbumHost(album.host());
  listAlbums("owner");
  listPictures();
  ASSERT_EQ(state->pictureFullUrls.size(), std::size_t{kPictures});

  std::vector<ShownBar> bars;
  messageChoice = [&](const testsupport::ShownMessage&) {
    bars.push_back(shownBar());
    if (bars.size() > 1) return "";
    album.release();
    return "继续下载";
  };
  duringRuns([&] {
    if (controls.progressBar.position() < kPictures - 2) return false;
    for (const int n : kHeld) {
      if (!album.waitingAt(album.picturePath(n))) return false;
    }
    toolkit::testing::pressKey(controls.gridScrollBar.ref(), toolkit::Key::Escape);
    return true;
  });
  testsupport::TempFolder folder;
  downloadAllInto(folder.path());

  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "下载已停止：已成功下载38张图片，0张图片下载失败，2张图片未下载。");
  EXPECT_EQ(messages[0].details, "(3)3.jpg：已停止\n(7)7.jpg：已停止");
  EXPECT_EQ(messages[0].icon, toolkit::Icon::Warning);
  EXPECT_EQ(messages[0].buttons, (std::vector<std::string>{"继续下载", "打开文件夹"}));
  EXPECT_EQ(messages[1].text, "已成功下载2张图片。");
  EXPECT_EQ(messages[1].icon, toolkit::Icon::Information);
  EXPECT_EQ(messages[1].buttons, std::vector<std::string>{"打开文件夹"});
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0], (ShownBar{38, 40, "38/40"}));
  EXPECT_EQ(bars[1], (ShownBar{2, 2, "2/2"}));
  EXPECT_EQ(state->downloadQueue, (std::vector<std::int32_t>{3, 7}));
  // Every picture once, whole, under its own name.
  EXPECT_EQ(album.savedIn(folder.path()), std::size_t{kPictures});
  EXPECT_EQ(shownBar(), (ShownBar{0, 2, ""}));
}

}  // namespace
}  // namespace pixvane::faults
