#include "core/worker_pool.h"

#include <chrono>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>

namespace pixvane::core {
namespace {

// What one run's threads share. Each thread keeps it alive, so the run's
// work outlives the window thread's return from runWorkerPool.
struct PoolRun {
  AppState& state;
  std::int32_t itemCount;
  ItemWork work;
};

// The worker contract: claim items until none is left, then report
// finished; every way out passes through the report.
void workerContract(const PoolRun& run) {
  while (run.state.nextIndex.load() < run.itemCount) {
    const std::int32_t k = claimNext(run.state);
    if (k + 1 > run.itemCount) break;
    try {
      run.work(k);
    } catch (const std::exception&) {
      // An item that failed inside counts as done; the run goes on.
    }
  }
  reportFinished(run.state);
}

// Long enough to sleep, short enough that a lost wake-up costs little.
constexpr auto kWaitSlice = std::chrono::milliseconds(500);

}  // namespace

void runWorkerPool(AppState& state, std::int32_t itemCount, const ItemWork& work) {
  state.nextIndex = 0;
  state.finishedWorkers = 0;
  auto run = std::make_shared<const PoolRun>(PoolRun{state, itemCount, work});
  for (int i = 0; i < kWorkerCount; ++i) {
    try {
      std::thread([run] { workerContract(*run); }).detach();
    } catch (const std::system_error&) {
      reportFinished(state);  // a thread that never started has nothing to report itself
    }
  }
  // One deadline a slice, not one a wait: the window's timer stays set
  // while events end wait after wait.
  auto sliceEnd = std::chrono::steady_clock::now() + kWaitSlice;
  while (state.finishedWorkers.load() < kWorkerCount) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= sliceEnd) sliceEnd = now + kWaitSlice;
    toolkit::waitForEvents(sliceEnd);
  }
  // What the workers left queued, their last advances of the bar among them,
  // is done before the caller goes on.
  toolkit::serveQueuedWork();
}

std::int32_t claimNext(AppState& state) {
  std::lock_guard lock(*state.stateLock);
  return state.nextIndex++;
}

void reportFinished(AppState& state) {
  // The count is the worker's last touch of the state: once the window thread
  // sees the tenth, the state may go, lock and all.
  state.finishedWorkers.fetch_add(1);
  toolkit::wakeWindowThread();
}

void pumpingDelay(std::int64_t microseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
  do {
    toolkit::waitForEvents(deadline);
  } while (std::chrono::steady_clock::now() < deadline);
}

}  // namespace pixvane::core
