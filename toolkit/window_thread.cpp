#include "toolkit/window_thread.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <atomic>

#include "toolkit/toolkit.h"

namespace pixvane::toolkit {
namespace {

// Lives on the window thread; queued calls and wake-ups are delivered to it.
class Gate : public QObject {
 public:
  static constexpr auto kWakeEvent = QEvent::User;

  // Any thread. Coalesced: at most one wake-up is queued at a time.
  void wake() {
    if (!wakeRequested_.exchange(true)) {
      QCoreApplication::postEvent(this, new QEvent(kWakeEvent));
    }
  }
  // Whether a wake-up arrived since the last call.
  bool takeWake() { return wakeRequested_.exchange(false); }

 private:
  std::atomic<bool> wakeRequested_{false};
};

// Set once by startWindowThread, before any worker exists.
Gate* gate = nullptr;

}  // namespace

void startWindowThread() {
  if (!gate) gate = new Gate;
}

bool isWindowThread() { return gate && QThread::currentThread() == gate->thread(); }

void runOnWindowThread(const std::function<void()>& task) {
  if (!gate) return;
  if (isWindowThread()) {
    task();
    return;
  }
  QMetaObject::invokeMethod(
      gate, [&task] { task(); }, Qt::BlockingQueuedConnection);
}

void postToWindowThread(std::function<void()> task) {
  QMetaObject::invokeMethod(gate, std::move(task), Qt::QueuedConnection);
}

void processEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void waitForEvents(std::chrono::steady_clock::time_point deadline) {
  if (gate->takeWake()) {
    processEvents();
    return;
  }
  const auto left = deadline - std::chrono::steady_clock::now();
  if (left > std::chrono::steady_clock::duration::zero()) {
    // The timer's event ends the sleep at the deadline; any other event, a
    // queued call from a worker or a wake-up ends it earlier.
    QTimer deadlineTimer;
    deadlineTimer.setSingleShot(true);
    deadlineTimer.setTimerType(Qt::PreciseTimer);
    deadlineTimer.start(std::chrono::ceil<std::chrono::milliseconds>(left));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  gate->takeWake();
  processEvents();
}

void wakeWindowThread() {
  if (gate) gate->wake();
}

}  // namespace pixvane::toolkit
