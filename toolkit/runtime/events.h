#pragma once
// Handlers bound by control and event, the raising of events, and the
// destruction of widgets whose event handling may still be on the stack.
// Window thread only.

#include <functional>

#include "toolkit/toolkit.h"

class QWidget;

namespace pixvane::toolkit {

void bindHandler(ControlRef control, EventKind kind, Handler handler);
bool hasHandler(ControlRef control, EventKind kind);
void clearHandlers();

// Raises `event` on its source: runs the handler bound to the source's
// handler owner, if any, with the source as eventSource(). `deliverer` is the
// widget whose event handling raised it (none when raised from code); it is
// not deleted while the handler runs.
void raiseEvent(Event event, QWidget* deliverer = nullptr);

// Deletes `widget`, at once when no running handler was raised from inside
// it, otherwise hidden now and deleted when the handlers have returned.
void disposeWidget(QWidget* widget);

// Runs `task` from the event queue once no handler is running.
void afterHandlersReturn(std::function<void()> task);

// Runs `task` as soon as the handler running now has returned, even when
// handlers further down the stack (one waiting in a nested event pass) have
// not; from the event queue when no handler runs.
void afterCurrentHandlerReturns(std::function<void()> task);

// Forgets deferred work (tasks and widgets waiting for deletion).
void clearDeferredWork();

}  // namespace pixvane::toolkit
