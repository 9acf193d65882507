#pragma once
// The work of one queue item of a batch download, and what the ten workers of
// one run share.

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "core/app_state.h"
#include "toolkit/toolkit.h"

namespace pixvane::download {

struct DownloadRun {
  // Read by the workers; nothing changes it while they run.
  core::AppState& state;
  toolkit::ProgressBar progressBar;
  std::string folder;  // UTF-8 folder prefix, ending in "/"

  // Names chosen by a worker whose file is not in place yet, so that a second
  // picture with the same name takes the next number. Under state.stateLock.
  std::unordered_set<std::string> reservedNames{};
  std::atomic<std::int32_t> failed{0};
  std::atomic<std::int32_t> notDownloaded{0};  // left or aborted after a stop
};

// Worker thread: saves queue entry k under a free name in the folder, counts it
// when it fails or was stopped, and advances the progress bar by one either way.
// After a stop, the picture is left alone.
void downloadWorker(DownloadRun& run, std::int32_t k);

}  // namespace pixvane::download
