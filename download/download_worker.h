#pragma once
// The work of one queue item of a batch download, and what the ten workers of
// one run share.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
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
  // Opened once for the run; nothing when it could not be, and then every
  // picture fails.
  std::optional<platform::SaveFolder> folder;

  platform::GoneHosts goneHosts{};

  // Under state.stateLock, both. Names chosen by a worker whose file is
  // not in place yet, so that a second picture with the same name takes the
  // next number.
  std::unordered_set<std::string> reservedNames{};
  // For each picture name, the lowest number of a candidate that is not
  // known to be taken, so that the thousandth picture of a name does not
  // look at the 999 names before it.
  std::unordered_map<std::string, int> firstFreeCandidate{};
  // What became of each queue entry, written by the worker that claims it and
  // read once the pool has finished; Stopped until then.
  std::vector<platform::DownloadOutcome> outcomes{};
};

// Worker thread: saves queue entry k under a free name in the folder, keeps
// its outcome, and advances the progress bar by one when the picture was
// saved or failed, an unforeseen error included. After a stop, the picture
// is left alone and not counted.
void downloadWorker(DownloadRun& run, std::int32_t k);

}  // namespace pixvane::download
