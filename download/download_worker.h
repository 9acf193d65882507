#pragma once
// The work of one queue item of a batch download, and what the ten workers of
// one run share.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/app_state.h"
#include "platform/url_download.h"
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
  // What became of each queue entry, written by the worker that claims it and
  // read once the pool has finished; Stopped until then.
  std::vector<platform::DownloadOutcome> outcomes{};
};

// Worker thread: saves queue entry k under a free name in the folder, keeps
// its outcome, and advances the progress bar by one either way. After a stop,
// the picture is left alone.
void downloadWorker(DownloadRun& run, std::int32_t k);

}  // namespace pixvane::download
