#pragma once
// Ten workers over one list of items, claimed in increasing order under
// stateLock, while the window thread waits processing window events.

#include <cstdint>
#include <functional>

#include "core/app_state.h"

namespace pixvane::core {

inline constexpr int kWorkerCount = 10;

// The work for item k (0-based) of a run; runs on a worker thread.
using ItemWork = std::function<void(std::int32_t k)>;

// Window thread only. Starts ten threads that each follow the worker
// contract over `itemCount` items, calling `work` for each claimed item, and
// returns when all ten have reported finished. One run at a time: callers hold
// a RunGuard.
void runWorkerPool(AppState& state, std::int32_t itemCount, const ItemWork& work);

// Under stateLock: takes nextIndex and advances it. Returns the claimed index.
std::int32_t claimNext(AppState& state);
// Counts the calling worker as finished, then wakes the window thread. The
// atomic count alone publishes the worker's writes to the window thread.
void reportFinished(AppState& state);

// Window thread only: waits `microseconds` on a timer, handling window events.
void pumpingDelay(std::int64_t microseconds);

}  // namespace pixvane::core
