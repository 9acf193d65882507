#include "toolkit/runtime/window_thread.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "toolkit/toolkit.h"

namespace pixvane::toolkit {
namespace {

// Lives on the window thread and serves the other threads there.
//
// Nothing that crosses threads goes through Qt: Qt is not built with the
// thread sanitizer, which cannot see the futexes that order Qt's blocking
// calls and posted events. Calls wait in our queue under our lock, and a
// worker wakes the window thread with a byte on a pipe of ours, watched by a
// socket notifier that every event loop of the window thread (waits, modal
// dialogs, menus) services.
class Gate {
 public:
  Gate() {
    // Only when the process has run out of descriptors at its start.
    if (::pipe2(signal_, O_CLOEXEC | O_NONBLOCK) != 0) qFatal("no pipe for the window thread");
    notifier_ = new QSocketNotifier(signal_[0], QSocketNotifier::Read);
    QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [this] { serve(); });
  }

  // Any thread but the window thread: runs `task` there and returns when it
  // has run. A task that throws is abandoned there; exceptions never cross.
  void handOff(const std::function<void()>& task) {
    HandOff call(task);
    std::unique_lock lock(lock_);
    pending_.push_back(&call);
    signal();
    call.served.wait(lock, [&call] { return call.done; });
  }

  // Any thread: queues `task` to run there and returns at once.
  void post(std::function<void()> task) {
    const std::lock_guard lock(lock_);
    posted_.push_back(std::move(task));
    signal();
  }

  // Any thread.
  void wake() {
    const std::lock_guard lock(lock_);
    wakeRequested_ = true;
    signal();
  }

  // Window thread: whether a wake-up arrived since the last call.
  bool takeWake() {
    const std::lock_guard lock(lock_);
    return std::exchange(wakeRequested_, false);
  }

  // Window thread: runs every call queued so far, oldest first.
  void serve() {
    char bytes[64];
    while (::read(signal_[0], bytes, sizeof bytes) > 0) {
    }
    std::deque<HandOff*> calls;
    std::deque<std::function<void()>> posted;
    {
      const std::lock_guard lock(lock_);
      signalled_ = false;
      calls.swap(pending_);
      posted.swap(posted_);
    }
    for (const std::function<void()>& task : posted) task();
    for (HandOff* call : calls) {
      try {
        (*call->task)();
      } catch (...) {
        // A property that could not be set stays as it was.
      }
      // Notified under the lock: the call lives on its caller's stack, which
      // may unwind as soon as the caller sees it done.
      const std::lock_guard lock(lock_);
      call->done = true;
      call->served.notify_one();
    }
  }

 private:
  // One call waiting on a worker's stack until the window thread has run it.
  // Each has its own condition, so that serving one call wakes its caller
  // alone rather than every worker waiting.
  struct HandOff {
    explicit HandOff(const std::function<void()>& work) : task(&work) {}
    const std::function<void()>* task;
    bool done = false;  // guarded by lock_
    std::condition_variable served;
  };

  // Under lock_. Coalesced: one byte stands for everything queued until the
  // window thread has read it.
  void signal() {
    if (signalled_) return;
    const char byte = 1;
    signalled_ = ::write(signal_[1], &byte, 1) == 1;
  }

  int signal_[2] = {-1, -1};             // read end, write end
  QSocketNotifier* notifier_ = nullptr;  // owned by nobody: the gate lives as long as the process
  std::mutex lock_;
  std::deque<HandOff*> pending_;              // guarded by lock_
  std::deque<std::function<void()>> posted_;  // guarded by lock_
  bool signalled_ = false;                    // guarded by lock_: a byte is on the pipe
  bool wakeRequested_ = false;                // guarded by lock_
};

using Clock = std::chrono::steady_clock;

// Window thread only: ends a wait at its deadline. Callers wait again and
// again towards one deadline (a worker pool, a page fetch, a delay), each
// wait ended by whatever event came first; one timer kept armed across those
// waits spares each of them a timer's set-up.
class DeadlineAlarm {
 public:
  DeadlineAlarm() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
  }

  void setFor(Clock::time_point deadline) {
    if (timer_.isActive() && armed_ == deadline) return;
    armed_ = deadline;
    timer_.start(std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()));
  }

 private:
  QTimer timer_;
  Clock::time_point armed_;
};

// Set once by startWindowThread, before any worker exists. Never released:
// workers may still hand calls over as the program ends.
Gate* gate = nullptr;
DeadlineAlarm* deadlineAlarm = nullptr;
std::thread::id windowThread;

}  // namespace

void startWindowThread() {
  if (gate) return;
  gate = new Gate;
  deadlineAlarm = new DeadlineAlarm;
  windowThread = std::this_thread::get_id();
}

bool isWindowThread() { return gate && std::this_thread::get_id() == windowThread; }

void runOnWindowThread(const std::function<void()>& task) {
  if (!gate) return;
  if (isWindowThread()) {
    task();
    return;
  }
  gate->handOff(task);
}

void postFromAnyThread(std::function<void()> task) {
  if (gate) gate->post(std::move(task));
}

void serveQueuedWork() {
  if (gate) gate->serve();
}

void postToWindowThread(std::function<void()> task) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}

void processEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void waitForEvents(Clock::time_point deadline) {
  if (gate->takeWake() || deadline <= Clock::now()) {
    processEvents();
    return;
  }
  deadlineAlarm->setFor(deadline);
  // Sleeps until an event, the alarm's or a worker's hand-off or wake-up
  // among them, and handles every event pending then.
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  gate->takeWake();
}

void wakeWindowThread() {
  if (gate) gate->wake();
}

}  // namespace pixvane::toolkit
