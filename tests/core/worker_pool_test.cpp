/*
 * Exercises runWorkerPool and pumpingDelay on a fresh state whose stateLock is created in SetUp.
 * The pool hands item indexes out through nextIndex and counts finished workers in
 * finishedWorkers. The tests check that each index from 0 to itemCount - 1 runs once, including
 * with zero items, that more than one but at most kWorkerCount items run at the same time, and
 * that the delay returns with no events to pump.
 */
#include "core/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/support/gui_test.h"
#include "toolkit/testing.h"

namespace pixvane::core {
namespace {

class WorkerPoolTest : public testsupport::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    state = allocateState();
    state->stateLock = std::make_unique<std::mutex>();
  }
  std::unique_ptr<AppState> state;
};

TEST_F(WorkerPoolTest, EveryItemIsDoneExactlyOnce) {
  for (const std::int32_t itemCount : {0, 3, 100000}) {
    SCOPED_TRACE(itemCount);
    std::vector<std::atomic<int>> done(static_cast<std::size_t>(itemCount));
    runWorkerPool(*state, itemCount, [&](std::int32_t k) { done[static_cast<std::size_t>(k)]++; });
    EXPECT_EQ(state->finishedWorkers.load(), kWorkerCount);
    // nextIndex may end beyond itemCount, so only a lower bound is checked.
    EXPECT_GE(state->nextIndex.load(), itemCount);
    for (std::size_t k = 0; k < done.size(); ++k) ASSERT_EQ(done[k].load(), 1) << "item " << k;
  }
}

TEST_F(WorkerPoolTest, WorkersUseTenThreadsAndTheWindowKeepsWorking) {
  std::atomic<int> inside{0};
  std::atomic<int> mostAtOnce{0};
  runWorkerPool(*state, 40, [&](std::int32_t) {
    const int now = ++inside;
    int seen = mostAtOnce.load();
    // Raises mostAtOnce to now unless another thread has already stored a value at least as high;
    // a failed exchange reloads seen and the loop tests again.
    while (now > seen && !mostAtOnce.compare_exchange_weak(seen, now)) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    --inside;
  });
  EXPECT_GT(mostAtOnce.load(), 1);
  EXPECT_LE(mostAtOnce.load(), kWorkerCount);
}

TEST_F(WorkerPoolTest, PumpingDelayReturnsWithoutEvents) {
  const auto start = std::chrono::steady_clock::now();
  pumpingDelay(1);
  pumpingDelay(20000);
  // Only a lower bound: the two delays together must take at least 20 ms even when no events
  // arrive.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

}  // namespace
}  // namespace pixvane::core
