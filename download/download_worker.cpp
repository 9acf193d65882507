#include "download/download_worker.h"

#include <filesystem>
#include <mutex>
#include <new>
#include <system_error>

#include "download/file_names.h"
#include "platform/url_download.h"

namespace pixvane::download {
namespace {

// Holds a name in run.reservedNames until it goes; empty when another worker
// holds it already.
class Reservation {
 public:
  Reservation(DownloadRun& run, std::string name) : run_(run), name_(std::move(name)) {
    std::lock_guard lock(*run_.state.stateLock);
    held_ = run_.reservedNames.insert(name_).second;
  }
  ~Reservation() {
    if (!held_) return;
    std::lock_guard lock(*run_.state.stateLock);
    run_.reservedNames.erase(name_);
  }
  Reservation(const Reservation&) = delete;
  Reservation& operator=(const Reservation&) = delete;

  explicit operator bool() const { return held_; }

 private:
  DownloadRun& run_;
  std::string name_;
  bool held_ = false;
};

enum class Entry { Free, Taken, Unknown };

// Any kind of entry, a dangling link included, takes the name.
Entry lookUp(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) return Entry::Free;
  return error ? Entry::Unknown : Entry::Taken;
}

using platform::DownloadOutcome;
using platform::DownloadResult;

DownloadOutcome savePicture(DownloadRun& run, std::int32_t k) {
  const core::AppState& state = run.state;
  const Text& address = state.pictureFullUrls[state.downloadQueue[k] - 1];
  const Text fileName = safeFileName(fileNameOf(address));
  for (int attempt = 0;; ++attempt) {
    const std::string segment = fileSegment(candidateName(fileName, attempt));
    if (segment.empty()) return {DownloadResult::BadName};
    const Reservation reservation(run, segment);
    if (!reservation) continue;
    const std::string path = run.folder + segment;
    switch (lookUp(path)) {
      case Entry::Taken:
        continue;
      case Entry::Unknown:
        return {DownloadResult::FileFailed};
      case Entry::Free: {
        // The file appears under the name only once complete, so the
        // reservation can end as soon as the download does.
        const DownloadOutcome outcome = platform::downloadToFile(
            address, path, {}, platform::kLargestDownload, &state.downloadStopRequested);
        // Another program took the name meanwhile.
        if (outcome.result == DownloadResult::NameTaken) continue;
        return outcome;
      }
    }
  }
}

}  // namespace

void downloadWorker(DownloadRun& run, std::int32_t k) {
  DownloadOutcome& outcome = run.outcomes[static_cast<std::size_t>(k)];
  try {
    if (!run.state.downloadStopRequested) outcome = savePicture(run, k);
  } catch (const std::bad_alloc&) {
    outcome = {DownloadResult::OutOfMemory};  // the run goes on
  }
  run.progressBar.advance();
}

}  // namespace pixvane::download
