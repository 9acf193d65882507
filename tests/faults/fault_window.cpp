/*
 * Helpers for the fault tests. Methods drive the window through listing and downloading, and a
 * hook runs a step on the event loop while those runs are under way. Free functions check the
 * outcome: the expected final message, the peak memory, and which files in a folder are whole
 * copies of what the server serves.
 */
#include "tests/faults/fault_window.h"

#include <httplib.h>
#include <sys/resource.h>

#include <fstream>
#include <map>

#include "download/file_names.h"
#include "platform/encoding.h"
#include "toolkit/testing.h"

namespace pixvane::faults {

namespace fs = std::filesystem;

void FaultWindowTest::TearDown() {
  // The step timer goes first, so no pending step can run during the base teardown.
  steps_.reset();
  WindowTest::TearDown();
}

void FaultWindowTest::listAlbums(const std::string& owner) {
  controls.userNameEdit.setText(owner);
  toolkit::testing::click(controls.listAlbumsButton.ref());
}

void FaultWindowTest::listPictures() {
  // Assumes listAlbums has filled the combo, and picks its first album.
  controls.albumCombo.select(0);
  toolkit::testing::click(controls.listPicturesButton.ref());
}

void FaultWindowTest::downloadAllInto(const fs::path& folder) {
  // One answer, for the folder the download asks for.
  folderAnswers = {folder.string()};
  toolkit::testing::click(controls.downloadAllButton.ref());
}

void FaultWindowTest::duringRuns(std::function<bool()> step) {
  steps_ = std::make_unique<QTimer>();
  QTimer* timer = steps_.get();
  // With interval 0 the step runs on each pass of the event loop until it returns true; a later
  // call replaces both the timer and its step.
  QObject::connect(timer, &QTimer::timeout, [timer, step = std::move(step)] {
    if (step()) timer->stop();
  });
  timer->start(0);
}

std::vector<std::string> FaultWindowTest::pictureFileNames() const {
  std::vector<std::string> names;
  for (const auto& address : state->pictureFullUrls) {
    names.push_back(platform::utf8FromText(download::fileNameOf(address)));
  }
  return names;
}

std::string downloadMessage(std::size_t saved, std::size_t failed) {
  // For (2, 0) this gives "已成功下载2张图片。"; any failure appends the failed count.
  if (failed == 0) return "已成功下载" + std::to_string(saved) + "张图片。";
  return "已成功下载" + std::to_string(saved) + "张图片，" + std::to_string(failed) +
         "张图片下载失败。";
}

std::int64_t peakMemoryBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // On Linux ru_maxrss is in kilobytes and is the process's high-water mark, so growth is measured
  // against an earlier reading.
  return std::int64_t{usage.ru_maxrss} * 1024;
}

void expectPeakGrowthBelow(std::int64_t before, std::int64_t bound) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  (void)before;
  (void)bound;
#else
  EXPECT_LT(peakMemoryBytes() - before, bound);
#endif
}

std::optional<std::string> servedAt(const std::string& address) {
  const auto hostAt = address.find("://") + 3;
  const auto pathAt = address.find('/', hostAt);
  httplib::Client client(address.substr(0, pathAt));
  const auto answer = client.Get(address.substr(pathAt));
  if (!answer || answer->status < 200 || answer->status > 299) return std::nullopt;
  return answer->body;
}

std::size_t countSavedPictures(
    const fs::path& folder, const std::vector<std::string>& addresses,
    const std::function<std::optional<std::string>(const std::string&)>& served,
    bool temporariesMayStay) {
  std::map<std::string, std::string> addressOf;
  for (const auto& address : addresses) {
    // Keyed by the plain name, so numbered names such as x(1).jpg are absent, and addresses that
    // share a name keep only the last one.
    addressOf[platform::utf8FromText(download::fileNameOf(address))] = address;
  }
  std::size_t saved = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // Hidden names ending in .part count as temporaries, not pictures.
    const bool temporary = name.starts_with('.') && name.ends_with(".part");
    const auto address = addressOf.find(name);
    if (temporary && temporariesMayStay) continue;
    if (temporary || !entry.is_regular_file() || address == addressOf.end()) {
      ADD_FAILURE() << "not a picture's file: " << name;
      continue;
    }
    std::string bytes(entry.file_size(), '\0');
    std::ifstream(entry.path(), std::ios::binary).read(bytes.data(), std::ssize(bytes));
    const auto expected = served(address->second);
    // A file counts only if its bytes equal the server's answer; a missing answer also fails.
    if (!expected || bytes != *expected) {
      ADD_FAILURE() << name << " is not what the server serves (" << bytes.size() << " bytes)";
      continue;
    }
    ++saved;
  }
  return saved;
}

}  // namespace pixvane::faults
