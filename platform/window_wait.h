#pragma once
// How code below the toolkit waits without freezing the window. The toolkit
// installs the window thread's wait when its run time starts; before that,
// and in a build without the window, no thread is the window thread and the
// calls below do nothing.

#include <chrono>

namespace pixvane::platform {

struct WindowWait {
  bool (*isWindowThread)();
  // Window thread: sleeps until window events are pending, wake() is called
  // or `deadline` passes, then handles the pending events.
  void (*waitForEvents)(std::chrono::steady_clock::time_point deadline);
  // Any thread: ends the window thread's current or next wait.
  void (*wake)();
};

// Once, before any other thread uses the calls below.
void installWindowWait(const WindowWait& wait);

bool onWindowThread();
void waitForWindowEvents(std::chrono::steady_clock::time_point deadline);
void wakeWindowThread();

}  // namespace pixvane::platform
