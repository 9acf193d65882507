// The whole road over a large album while a share of the picture requests
// break off midway: every saved file is the server's, byte for byte, and the
// final message counts the failures exactly. PIXVANE_SOAK_PICTURES sets the
// album's size (scripts/soak.sh runs 10,000 under the sanitizers).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/faults/fault_window.h"
#include "tests/support/album_service.h"
#include "tests/support/temp_folder.h"

namespace pixvane::faults {
namespace {

constexpr std::size_t kDefaultPictures = 600;

std::size_t soakPictures() {
  const char* size = std::getenv("PIXVANE_SOAK_PICTURES");
  return size != nullptr && std::atoi(size) > 0 ? static_cast<std::size_t>(std::atoi(size))
                                                : kDefaultPictures;
}

using SoakTest = FaultWindowTest;

TEST_F(SoakTest, WholeAlbumWhileRequestsFailAtRandom) {
  const std::size_t pictures = soakPictures();
  // About one picture in twenty, thumbnails and full size alike, sends its
  // headers and 4 KB of its body, then drops the connection.
  testsupport::AlbumService service({"--owner", "owner", "--generated-album",
                                     std::to_string(pictures), "--fail-pictures", "0.05", "--seed",
                                     "7", "--reset-after-bytes", "4096"});
  useAlbumHost(service.host());
  listAlbums("owner");
  listPictures();
  ASSERT_EQ(state->pictureFullUrls.size(), pictures);
  ASSERT_EQ(state->cellCanvases.size(), pictures);

  testsupport::TempFolder folder;
  downloadAllInto(folder.path());

  // Every file is a picture whole; every picture missing is one that the
  // server fails (the same address always does), so the count is exact.
  const std::size_t saved = countSavedPictures(folder.path(), state->pictureFullUrls, servedAt);
  const auto names = pictureFileNames();
  std::size_t failing = 0;
  for (std::size_t i = 0; i < pictures; ++i) {
    if (std::filesystem::exists(folder.path() / names[i])) continue;
    ++failing;
    EXPECT_FALSE(servedAt(state->pictureFullUrls[i])) << names[i] << " was served but not saved";
  }
  EXPECT_EQ(saved, pictures - failing);
  EXPECT_GT(failing, 0u);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, downloadMessage(saved, failing));
}

}  // namespace
}  // namespace pixvane::faults
