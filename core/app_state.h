#pragma once
// The one application state record, alive from start to end and shared by the
// window thread and the worker threads.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "patterns/patterns.h"
#include "platform/text.h"
#include "toolkit/toolkit.h"

namespace pixvane::core {

using platform::Text;

// Who touches what. "Window" is the window thread; "workers" are the pool's
// threads of the run that reads the field. A list that workers read is
// filled by the window thread before the pool starts and left alone until
// every worker has finished: the pool's start and finish order the accesses.
struct AppState {
  std::vector<Text> pictureFullUrls;             // window writes; download workers read
  std::vector<std::int32_t> downloadQueue;       // window writes; download workers read
  Text saveFolder;                               // window writes; download workers read
  std::atomic<std::int32_t> nextIndex{0};        // workers claim it under stateLock
  std::atomic<std::int32_t> finishedWorkers{0};  // workers add; window reads without the lock
  std::unique_ptr<std::mutex> stateLock;         // created and deleted by the main window
  std::int32_t focusedCell = 0;                  // window only
  std::vector<toolkit::Canvas> cellCanvases;     // window writes; thumbnail workers read
  std::vector<Text> pictureThumbUrls;            // window writes; record and thumbnail workers read
  // Window only. Set while listing pages are read and from the first page of
  // a picture list to its last thumbnail: closing, the context menu and
  // refresh are refused meanwhile. Downloads do not set it.
  bool busy = false;
  std::int32_t pictureCount = 0;                  // window only
  std::vector<toolkit::CheckBox> cellCheckBoxes;  // window only
  std::vector<Text> pictureNames;       // window sizes it; record workers write entry k each
  std::vector<Text> pageFragments;      // window sizes it; page workers store under stateLock
  std::vector<Text> albumUrls;          // window only
  std::int32_t pageCount = 0;           // window only
  Text listingBaseUrl;                  // window writes; page workers read
  std::vector<Text> albumCounts;        // window only
  Text listingText;                     // window writes; search and record workers read
  patterns::MatchList srcMatches;       // a search worker writes; record workers read
  patterns::Pattern pictureSrcPattern;  // compiled at start; searched by any thread
  patterns::MatchList nameMatches;      // a search worker writes; record workers read
  patterns::Pattern namePattern;        // compiled at start; searched by any thread
  std::vector<toolkit::Container> extraContainers;  // window only
  std::int64_t scrollRange = 0;                     // window only
  patterns::Pattern fragmentPattern;                // compiled at start; searched by page workers
  std::vector<Text> albumNames;                     // window only
  patterns::Pattern albumUrlPattern;                // compiled at start
  patterns::Pattern albumCountPattern;              // compiled at start

  // Window only. Held (through a RunGuard) for the whole of a command that
  // runs the worker pool or replaces the lists that its workers read:
  // listings and downloads. A command that would start a run checks this
  // one; a command that must not disturb a listing in progress (closing,
  // the context menu, refresh) checks `busy`.
  bool runInProgress = false;
  // Window only: set from the start of a batch download's workers to its end.
  bool downloading = false;
  // The window sets it to stop the batch download in progress; its workers
  // read it. Cleared when a download starts.
  std::atomic<bool> downloadStopRequested{false};
  // The same for a listing in progress, its pages and its thumbnails.
  // Cleared when a listing starts.
  std::atomic<bool> listingStopRequested{false};
};

std::unique_ptr<AppState> allocateState();
void releaseState(std::unique_ptr<AppState>& state);

}  // namespace pixvane::core
