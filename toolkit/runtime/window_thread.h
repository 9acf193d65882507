#pragma once
// The window thread: the thread that started the run time and owns every
// widget. Work from other threads is carried out there.

#include <functional>

namespace pixvane::toolkit {

// Window thread only, once: records the thread and creates the object that
// receives work from other threads.
void startWindowThread();

// Any thread: whether it is the window thread.
bool isWindowThread();

// Runs `task` on the window thread and returns when it has run: directly on
// the window thread, otherwise as a queued call that any event loop of the
// window thread (waits, modal dialogs, menus) carries out.
void runOnWindowThread(const std::function<void()>& task);

// Window thread: runs `task` from the event queue, after what is running now.
void postToWindowThread(std::function<void()> task);

// Any thread: runs `task` on the window thread when it next handles events,
// and returns at once.
void postFromAnyThread(std::function<void()> task);

}  // namespace pixvane::toolkit
