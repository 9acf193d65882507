/*
 * Tests the window thread's wait and wake calls, and how work from other threads reaches controls.
 * WindowThreadTest starts ten workers that each add 1 to the progress bar's position 1000 times
 * and then wake the window thread. Meanwhile the window thread waits, either in waitForEvents or
 * in a modal dialog's loop, and a final position of 10000 shows that no addition was lost. Other
 * tests time waitForEvents against its deadline, against a wake from another thread, and against a
 * wake sent before the wait began.
 */
#include "toolkit/runtime/window_thread.h"

#include <gtest/gtest.h>
#include <time.h>

#include <QApplication>
#include <QMessageBox>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/toolkit/toolkit_fixture.h"

namespace pixvane::toolkit {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Returns the CPU time used by the calling thread alone, as seconds plus nanoseconds. It tells a
// wait that sleeps apart from one that spins.
std::chrono::nanoseconds threadCpuTime() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

class WindowThreadTest : public ToolkitTest {
 protected:
  // Ten threads adding 1 to the progress bar's position 1000 times each,
  // reporting when they are done.
  void startAdders() {
    // A maximum of 20000 keeps the expected total of 10000 inside the bar's range.
    setProperty(find("Progress"), prop::kProgressMaximum, 20000);
    for (int t = 0; t < 10; ++t) {
      threads.emplace_back([this] {
        const ControlRef progress = findProgress;
        // A separate read and write could lose additions between threads. The count of 10000 holds
        // only if each addToProperty is applied as one step.
        for (int i = 0; i < 1000; ++i) addToProperty(progress, prop::kProgressPosition, 1);
        // The count rises before the wake, so a woken window thread that checks finished already
        // sees this worker as done.
        finished.fetch_add(1);
        wakeWindowThread();
      });
    }
  }
  void joinAdders() {
    // Each test must call this: destroying a std::thread that is still joinable calls
    // std::terminate.
    for (auto& thread : threads) thread.join();
  }

  ControlRef findProgress;
  std::vector<std::thread> threads;
  std::atomic<int> finished{0};
};

TEST_F(WindowThreadTest, WorkersAddIndivisiblyWhileTheWindowThreadWaits) {
  load();
  findProgress = find("Progress");
  startAdders();
  const auto giveUp = Clock::now() + 20s;
  while (finished.load() < 10 && Clock::now() < giveUp) waitForEvents(Clock::now() + 1s);
  joinAdders();
  // Serves work that the workers queued after the last wait, before the position is read.
  serveQueuedWork();
  EXPECT_EQ(getProperty(findProgress, prop::kProgressPosition), 10000);
}

TEST_F(WindowThreadTest, WorkersAreServedWhileAModalDialogShows) {
  load();
  findProgress = find("Progress");
  answerNothing();
  // Runs inside the dialog's loop. It accepts the box only after the position reaches 10000, so
  // every addition must be served while messageBox blocks.
  whenShown([this] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Every addition carried out while the dialog's own loop runs.
    if (!box || getProperty(findProgress, prop::kProgressPosition) < 10000) return false;
    box->accept();
    return true;
  });
  startAdders();
  // Blocks in the dialog's own loop until the poll accepts it. The adders started just before, so
  // they run during the dialog.
  messageBox("wait", Icon::None, "");
  joinAdders();
  EXPECT_EQ(getProperty(findProgress, prop::kProgressPosition), 10000);
}

TEST_F(WindowThreadTest, WorkerTextWritesReachTheControl) {
  load();
  const ControlRef edit = find("NameEdit");
  std::string seen;
  std::thread worker([&] {
    // The worker writes and reads back the text without being on the window thread. Setting
    // finished to 10 reuses the loop condition below.
    setProperty(edit, prop::kEditContent, "from a worker");
    seen = getTextProperty(edit, prop::kEditContent);
    finished.store(10);
    wakeWindowThread();
  });
  while (finished.load() < 10) waitForEvents(Clock::now() + 1s);
  worker.join();
  EXPECT_EQ(seen, "from a worker");
}

TEST_F(WindowThreadTest, WaitSleepsUntilItsDeadline) {
  processEvents();
  const auto start = Clock::now();
  const auto deadline = start + 300ms;
  const auto cpuBefore = threadCpuTime();
  int calls = 0;
  // Over 300 ms, at most five calls and under 100 ms of CPU show that each call sleeps until the
  // deadline rather than returning at once.
  while (Clock::now() < deadline) {
    waitForEvents(deadline);
    ++calls;
  }
  const auto cpu = threadCpuTime() - cpuBefore;
  EXPECT_LT(Clock::now() - start, 1s);
  EXPECT_LE(calls, 5);
  EXPECT_LT(cpu, 100ms) << "the wait must sleep, not spin";
}

TEST_F(WindowThreadTest, WakeEndsTheWaitFromAnotherThread) {
  processEvents();
  EXPECT_TRUE(isWindowThread());
  bool workerIsWindowThread = true;
  const auto start = Clock::now();
  std::thread waker([&] {
    // This is read on the worker and compared only after join, which orders the write before the
    // check.
    workerIsWindowThread = isWindowThread();
    std::this_thread::sleep_for(50ms);
    wakeWindowThread();
  });
  // The 10 s deadline lies far beyond the worker's 50 ms sleep, so a wait that ends within 5 s was
  // ended by the wake. The 40 ms lower bound allows for timer slack.
  waitForEvents(start + 10s);
  const auto waited = Clock::now() - start;
  waker.join();
  EXPECT_FALSE(workerIsWindowThread);
  EXPECT_GE(waited, 40ms);
  EXPECT_LT(waited, 5s);
}

// A wait that ended early leaves its alarm set; a later wait towards a
// nearer deadline must still end at its own.
TEST_F(WindowThreadTest, ANearerDeadlineEndsTheWaitAfterAFartherOne) {
  processEvents();
  // The posted task ends the 60 s wait early and leaves its 60 s alarm set. The following waits
  // toward 50 ms must not be held up by that farther alarm, and the 30 s bound would catch one
  // that is.
  postToWindowThread([] {});
  waitForEvents(Clock::now() + 60s);
  const auto start = Clock::now();
  while (Clock::now() < start + 50ms) waitForEvents(start + 50ms);
  EXPECT_LT(Clock::now() - start, 30s);
}

TEST_F(WindowThreadTest, AWakeBeforeTheWaitIsNotLost) {
  // The wake is sent and its thread joined before any wait starts. The wait below must still
  // return promptly, so the wake has to persist until a wait consumes it.
  std::thread([] { wakeWindowThread(); }).join();
  const auto start = Clock::now();
  waitForEvents(start + 10s);
  EXPECT_LT(Clock::now() - start, 5s);
}

}  // namespace
}  // namespace pixvane::toolkit
