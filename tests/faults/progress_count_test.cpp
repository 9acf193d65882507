// The progress bar reads its count while thumbnails or pictures arrive, and
// shows no text in the other phases nor once a run has ended.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "tests/faults/fault_window.h"
#include "tests/faults/held_album.h"
#include "tests/support/temp_folder.h"
#include "toolkit/testing.h"

namespace pixvane::faults {
namespace {

constexpr int kPictures = 40;

struct CountPhase {
  const char* name;
  const char* held;              // the address the run waits at
  bool download;                 // else the road ends with the picture list
  std::int64_t othersDealtWith;  // the bar's position once everything else is in
  const char* text;              // what the bar reads then
};

void PrintTo(const CountPhase& phase, std::ostream* out) { *out << phase.name; }

const CountPhase kPhases[] = {
    {"PictureListPages", "/owner/album/a/index/0", false, 0, ""},
    {"Thumbnails", "/abpic/owner/a/3.jpg", false, kPictures - 1, "缩略图 39/40"},
    {"Download", "/pic/owner/a/3.jpg", true, kPictures - 1, "39/40"},
};

class ProgressCountTest : public FaultWindowTest, public ::testing::WithParamInterface<CountPhase> {
 protected:
  std::string barText() const {
    return toolkit::testing::progressShown(controls.progressBar.ref()).text;
  }
};

TEST_P(ProgressCountTest, BarReadsItsCountWhileThumbnailsOrPicturesArrive) {
  const CountPhase& phase = GetParam();
  HeldAlbum album(kPictures);
  album.hold(phase.held);
  useAlbumHost(album.host());
  std::optional<std::string> textWhileHeld;
  duringRuns([&] {
    if (!album.waitingAt(phase.held) || controls.progressBar.position() < phase.othersDealtWith) {
      return false;
    }
    textWhileHeld = barText();
    album.release();
    return true;
  });

  listAlbums("owner");
  listPictures();
  testsupport::TempFolder folder;
  if (phase.download) downloadAllInto(folder.path());

  EXPECT_EQ(textWhileHeld, phase.text);
  EXPECT_EQ(barText(), "");
  EXPECT_EQ(controls.progressBar.position(), 0);
}

INSTANTIATE_TEST_SUITE_P(Phases, ProgressCountTest, ::testing::ValuesIn(kPhases),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace pixvane::faults
