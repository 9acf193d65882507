#pragma once
// The one application state record, alive from start to end and shared by the
// window thread and the worker threads. Fields that several threads touch say
// so; everything else is window thread only.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "catalogue/patterns/patterns.h"
#include "platform/text.h"
#include "toolkit/toolkit.h"

namespace pixvane::core {

using platform::Text;
using toolkit::ControlRef;

struct AppState {
  std::vector<Text> pictureFullUrls;
  std::vector<std::int32_t> downloadQueue;
  Text saveFolder;
  std::atomic<std::int32_t> nextIndex{0};        // workers read it without the lock
  std::atomic<std::int32_t> finishedWorkers{0};  // the window thread reads it without the lock
  std::unique_ptr<std::mutex> stateLock;         // created and deleted by the main window
  std::int32_t focusedCell = 0;
  std::vector<ControlRef> cellCanvases;
  std::vector<Text> pictureThumbUrls;
  bool busy = false;
  std::int32_t pictureCount = 0;
  std::vector<ControlRef> cellCheckBoxes;
  std::vector<Text> pictureNames;
  std::vector<Text> pageFragments;  // workers store under stateLock
  std::vector<Text> albumUrls;
  std::int32_t pageCount = 0;
  Text listingBaseUrl;
  std::vector<Text> albumCounts;
  Text listingText;
  catalogue::MatchList srcMatches;
  catalogue::Pattern pictureSrcPattern;
  catalogue::MatchList nameMatches;
  catalogue::Pattern namePattern;
  std::vector<ControlRef> extraContainers;
  std::int64_t scrollRange = 0;
  catalogue::Pattern fragmentPattern;
  std::vector<Text> albumNames;
  catalogue::Pattern albumUrlPattern;
  catalogue::Pattern albumCountPattern;

  // A command that runs the worker pool or replaces the lists its workers
  // read holds this for its whole run (see run_guard.h).
  bool runInProgress = false;
};

std::unique_ptr<AppState> allocateState();
void releaseState(std::unique_ptr<AppState>& state);

}  // namespace pixvane::core
