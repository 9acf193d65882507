/*
 * Keeps one process-wide record of bound handlers, of the handlers now running, and of work that
 * has to wait until those handlers return. raiseEvent finds the handler by the source's handler
 * owner and the event kind. It pushes a RunningScope entry that names the source and the
 * delivering widget, runs a copy of the handler, then runs any tasks whose handler depth has
 * unwound. When the last running handler returns, the scope posts a single flush to the window
 * thread's queue. The flush deletes widgets that disposeWidget held back and runs
 * afterHandlersReturn tasks, unless a handler is running again by then.
 */
#include "toolkit/runtime/events.h"

#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "toolkit/controls/registry.h"
#include "toolkit/runtime/window_thread.h"

namespace pixvane::toolkit {
namespace {

// One entry of the running stack, holding the source that eventSource() reports and the widget
// that delivered the event. The QPointer reads null once that widget is deleted, and a null
// deliverer protects nothing from deletion.
struct RunningHandler {
  ControlRef source;
  QPointer<QWidget> deliverer;
};

struct EventState {
  // Keyed by control id and kind, so binding the same pair again replaces the earlier handler.
  std::map<std::pair<std::uint32_t, EventKind>, Handler> handlers;
  std::vector<RunningHandler> running;
  std::vector<std::function<void()>> deferredTasks;
  // Tasks due when the handler stack is back below the depth they name.
  std::vector<std::pair<std::size_t, std::function<void()>>> tasksAfterHandler;
  std::vector<QPointer<QWidget>> deferredDeletes;
  // Set while a flush is queued, so several scopes that close before it runs post only one flush.
  bool flushPosted = false;
};

EventState& state() {
  // Allocated once and never freed, so the state outlives static destructors.
  static auto* instance = new EventState;
  return *instance;
}

bool handlerRunning() { return !state().running.empty(); }

bool inUse(const QWidget* widget) {
  return std::any_of(state().running.begin(), state().running.end(),
                     [widget](const RunningHandler& handler) {
                       const QWidget* deliverer = handler.deliverer.data();
                       // A widget is in use when it delivered a running handler's event or is an
                       // ancestor of that deliverer, since deleting a Qt parent deletes its
                       // children too.
                       return deliverer && (deliverer == widget || widget->isAncestorOf(deliverer));
                     });
}

void flushDeferredWork();

void postFlush() {
  auto& s = state();
  if (s.flushPosted || (s.deferredTasks.empty() && s.deferredDeletes.empty())) return;
  s.flushPosted = true;
  postToWindowThread(flushDeferredWork);
}

// Runs from the event queue; when that happens inside a running handler (a
// nested event pass), it waits for the next time no handler runs.
void flushDeferredWork() {
  auto& s = state();
  s.flushPosted = false;
  // The flag was cleared first, so when the outermost RunningScope pops later it can post a fresh
  // flush for the work left here.
  if (handlerRunning()) return;
  // Each list is exchanged out before it is walked, so tasks that defer more work add to fresh
  // lists for the next flush. A widget already deleted elsewhere reads null here, and deleting
  // null does nothing.
  for (auto& widget : std::exchange(s.deferredDeletes, {})) delete widget.data();
  for (auto& task : std::exchange(s.deferredTasks, {})) task();
}

class RunningScope {
 public:
  RunningScope(ControlRef source, QWidget* deliverer) {
    state().running.push_back({source, deliverer});
  }
  ~RunningScope() {
    state().running.pop_back();
    if (!handlerRunning()) postFlush();
  }
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;
};

// Runs, in the order given, the tasks of handlers that have returned.
void runTasksDueAfterHandler() {
  auto& tasks = state().tasksAfterHandler;
  const std::size_t depth = state().running.size();
  while (true) {
    const auto due = std::find_if(tasks.begin(), tasks.end(),
                                  [depth](const auto& task) { return task.first > depth; });
    if (due == tasks.end()) return;
    // Moved out and erased before it runs, and the search starts over each time, because the task
    // may add or remove entries and so invalidate iterators.
    const std::function<void()> task = std::move(due->second);
    tasks.erase(due);
    task();
  }
}

}  // namespace

void bindHandler(ControlRef control, EventKind kind, Handler handler) {
  state().handlers[{control.id, kind}] = std::move(handler);
}

bool hasHandler(ControlRef control, EventKind kind) {
  return state().handlers.contains({control.id, kind});
}

void clearHandlers() { state().handlers.clear(); }

void raiseEvent(Event event, QWidget* deliverer) {
  const Control* source = registry().find(event.source);
  if (!source) return;
  // The lookup uses the source's handler owner, not the source itself, so one owner's binding
  // serves several sources while eventSource() still reports the real source.
  const auto found = state().handlers.find({source->handlerOwner().id, event.kind});
  if (found == state().handlers.end()) return;
  // A copy: the handler may unload the window and with it every binding.
  const Handler handler = found->second;
  {
    // The scope closes before runTasksDueAfterHandler runs, so the finished handler no longer
    // counts toward the depth.
    RunningScope scope(event.source, deliverer);
    handler(event);
  }
  runTasksDueAfterHandler();
}

ControlRef eventSource() {
  const auto& running = state().running;
  return running.empty() ? ControlRef{} : running.back().source;
}

void disposeWidget(QWidget* widget) {
  if (!widget) return;
  if (!inUse(widget)) {
    delete widget;
    return;
  }
  widget->hide();
  state().deferredDeletes.emplace_back(widget);
}

void afterHandlersReturn(std::function<void()> task) {
  state().deferredTasks.push_back(std::move(task));
  if (!handlerRunning()) postFlush();
}

void afterCurrentHandlerReturns(std::function<void()> task) {
  if (!handlerRunning()) {
    afterHandlersReturn(std::move(task));
    return;
  }
  // Records the current depth; runTasksDueAfterHandler runs the task once the raiseEvent at this
  // depth has returned.
  state().tasksAfterHandler.emplace_back(state().running.size(), std::move(task));
}

void clearDeferredWork() {
  auto& s = state();
  s.tasksAfterHandler.clear();
  for (auto& widget : std::exchange(s.deferredDeletes, {})) delete widget.data();
  s.deferredTasks.clear();
}

}  // namespace pixvane::toolkit
