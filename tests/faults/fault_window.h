#pragma once
// The real main window, offscreen, driven as a user drives it against a server
// on 127.0.0.1, and what the fault tests check afterwards.

#include <QTimer>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/window_test.h"

namespace pixvane::faults {

class FaultWindowTest : public testsupport::WindowTest {
 protected:
  void TearDown() override;

  // Types the owner's name and clicks ListAlbumsButton.
  void listAlbums(const std::string& owner);
  // Lists the first album's pictures with ListPicturesButton.
  void listPictures();
  // Clicks DownloadAllButton and answers the folder dialog with `folder`.
  void downloadAllInto(const std::filesystem::path& folder);

  // Runs `step` on every pass of the event loop until it returns true. The
  // commands above wait for their workers in such passes, so the step sees
  // their runs under way.
  void duringRuns(std::function<bool()> step);
  // The file names of the listed pictures, in order (UTF-8).
  std::vector<std::string> pictureFileNames() const;

 private:
  std::unique_ptr<QTimer> steps_;
};

// The download's final message for `saved` and `failed` pictures.
std::string downloadMessage(std::size_t saved, std::size_t failed);

// The largest resident size the process has had so far, in bytes. Each test
// runs in a process of its own under ctest, so growth within a test is its own.
std::int64_t peakMemoryBytes();

// Expects the peak resident size to have grown by less than `bound` since
// `before`. Sanitizers hold freed memory in quarantine and add their own, so
// under them resident size says nothing about the program and goes unchecked.
void expectPeakGrowthBelow(std::int64_t before, std::int64_t bound);

// What a server gives for `address` when asked by a client of the test's own:
// the whole body of a 2xx answer, or nothing.
std::optional<std::string> servedAt(const std::string& address);

// Checks a download's folder: every entry must be a file named after one of
// `addresses` (UTF-8, full-size addresses) that holds exactly `served` of that
// address. Hidden temporary files are allowed only when `temporariesMayStay`
// (a folder that refused to have them removed). Returns the pictures saved.
std::size_t countSavedPictures(
    const std::filesystem::path& folder, const std::vector<std::string>& addresses,
    const std::function<std::optional<std::string>(const std::string&)>& served,
    bool temporariesMayStay = false);

}  // namespace pixvane::faults
