#include "download/download_worker.h"

#include <exception>
#include <mutex>
#include <new>

#include "download/download_report.h"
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

using platform::DownloadOutcome;
using platform::DownloadResult;
using platform::SaveFolder;

int firstCandidateToTry(DownloadRun& run, const Text& fileName) {
  std::lock_guard lock(*run.state.stateLock);
  return run.firstFreeCandidate[fileName];
}

// Candidate `number` of `fileName` is taken for good.
void candidateTaken(DownloadRun& run, const Text& fileName, int number) {
  std::lock_guard lock(*run.state.stateLock);
  int& first = run.firstFreeCandidate[fileName];
  if (first == number) first = number + 1;
}

DownloadOutcome saveUnderFreeName(DownloadRun& run, const Text& address) {
  const Text fileName = safeFileName(fileNameOf(address));
  const platform::DownloadOptions options{.goneHosts = &run.goneHosts,
                                          .stop = &run.state.downloadStopRequested};
  for (int number = firstCandidateToTry(run, fileName);; ++number) {
    const std::string segment = candidateSegment(fileName, number);
    if (segment.empty()) return {DownloadResult::BadName};
    const Reservation reservation(run, segment);
    if (!reservation) continue;
    switch (run.folder->lookUp(segment)) {
      case SaveFolder::Entry::Taken:
        candidateTaken(run, fileName, number);
        continue;
      case SaveFolder::Entry::Unknown:
        return {DownloadResult::FileFailed};
      case SaveFolder::Entry::Free: {
        // The file appears under the name only once complete, so the
        // reservation can end as soon as the download does.
        const DownloadOutcome outcome = run.folder->download(address, segment, options);
        if (outcome.result == DownloadResult::Saved) candidateTaken(run, fileName, number);
        // Another program took the name meanwhile.
        if (outcome.result == DownloadResult::NameTaken) continue;
        return outcome;
      }
    }
  }
}

DownloadOutcome savePicture(DownloadRun& run, std::int32_t k) {
  if (!run.folder) return {DownloadResult::FileFailed};
  const core::AppState& state = run.state;
  return saveUnderFreeName(run, state.pictureFullUrls[state.downloadQueue[k] - 1]);
}

}  // namespace

void downloadWorker(DownloadRun& run, std::int32_t k) {
  DownloadOutcome& outcome = run.outcomes[static_cast<std::size_t>(k)];
  try {
    if (!run.state.downloadStopRequested) outcome = savePicture(run, k);
  } catch (const std::bad_alloc&) {
    outcome = {DownloadResult::OutOfMemory};  // the run goes on
  } catch (...) {
    outcome = {DownloadResult::Unexpected};
  }
  // The bar counts the pictures dealt with, saved or failed, so that after a
  // stop it tells how far the download came.
  if (!isNotDownloaded(outcome.result)) run.progressBar.advance();
}

}  // namespace pixvane::download
