#include "platform/window_wait.h"

#include <atomic>

namespace pixvane::platform {
namespace {

// Request threads read it; atomic, so that the one install needs no lock.
std::atomic<const WindowWait*> installed{nullptr};

}  // namespace

void installWindowWait(const WindowWait& wait) {
  static const WindowWait kept = wait;
  installed = &kept;
}

bool onWindowThread() {
  const WindowWait* wait = installed;
  return wait != nullptr && wait->isWindowThread();
}

void waitForWindowEvents(std::chrono::steady_clock::time_point deadline) {
  if (const WindowWait* wait = installed) wait->waitForEvents(deadline);
}

void wakeWindowThread() {
  if (const WindowWait* wait = installed) wait->wake();
}

}  // namespace pixvane::platform
