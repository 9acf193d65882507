/*
 * Builds the main window's controls from a WindowLayout and governs how the window closes.
 * loadMainWindow checks the layout first, then unloads what was there, adds the window and each
 * later control under its named parent, binds the handlers, applies the Tab order and raises
 * Created. Closing goes through mainWindowMayClose, which either raises CanClose or calls
 * destroyMainWindowLater. That call sets destroyPending and schedules raiseDestroyed to run after
 * the current handler; raiseDestroyed in turn schedules the unload and the end of the event loop
 * for when no handler runs. unloadEverything resets destroyPending, so a later window can be
 * destroyed again.
 */
#include "toolkit/runtime/main_window.h"

#include <QWidget>
#include <set>
#include <string>
#include <vector>

#include "toolkit/controls/container_control.h"
#include "toolkit/controls/control_factory.h"
#include "toolkit/controls/properties.h"
#include "toolkit/controls/registry.h"
#include "toolkit/runtime/events.h"
#include "toolkit/runtime/run_time.h"
#include "toolkit/runtime/tab_order.h"

namespace pixvane::toolkit {
namespace {

// Window thread only: set from destroyControl of the window until it is gone.
bool destroyPending = false;

void unloadMainWindow() {
  // Returns without ending the loop when no main window remains by the time this queued task runs.
  if (!registry().mainWindow()) return;
  unloadEverything();
  endEventLoop();
}

// The Destroyed handler ends the program, so it must not wait for handlers
// further down the stack: a download waits in one for all its workers. The
// controls stay until those handlers have returned, as they may still use them.
void raiseDestroyed() {
  const Control* window = registry().mainWindow();
  if (!window) return;
  raiseEvent({EventKind::Destroyed, window->ref()});
  afterHandlersReturn(unloadMainWindow);
}

std::vector<std::string> layoutProblems(const WindowLayout& layout) {
  std::vector<std::string> problems;
  // Returns at once, because without a first entry there is no window to check the other entries
  // against.
  if (layout.controls.empty()) return {"the layout has no window"};
  std::set<std::string, std::less<>> named;
  for (const ControlDescription& control : layout.controls) {
    // The first entry is the window itself, so its parent is not checked, and an empty parent also
    // passes. Only names inserted earlier count, so a parent has to come before its children in
    // the list.
    const bool first = &control == &layout.controls.front();
    if (!first && !control.parent.empty() && !named.contains(control.parent)) {
      problems.push_back("control " + control.name + " names an unknown parent " + control.parent);
    }
    named.insert(control.name);
  }
  for (const Binding& binding : layout.bindings) {
    if (!named.contains(binding.control)) {
      problems.push_back("a handler is bound to an unknown control " + binding.control);
    }
  }
  for (const std::string& name : layout.tabOrder) {
    if (!named.contains(name)) problems.push_back("the Tab order names an unknown control " + name);
  }
  return problems;
}

}  // namespace

std::vector<std::string> loadMainWindow(const WindowLayout& layout) {
  std::vector<std::string> problems = layoutProblems(layout);
  if (!problems.empty()) return problems;
  unloadEverything();
  Registry& controls = registry();
  const ControlDescription& windowSpec = layout.controls.front();
  Control& window = controls.add(
      std::make_unique<WindowControl>(windowSpec.name, controls.reserveRef(), layout), nullptr);
  controls.setMainWindow(&window);
  controls.nameControl(windowSpec.name, window.ref());
  window.setNumber(prop::kDisabled, windowSpec.enabled ? 0 : 1);

  // Walks the controls after the window in list order; layoutProblems has already made sure every
  // named parent comes earlier.
  for (auto entry = layout.controls.begin() + 1; entry != layout.controls.end(); ++entry) {
    Control* parent = controls.find(controls.findByName(entry->parent));
    const ControlRef ref = controls.reserveRef();
    auto control = createControl(*entry, ref, parent);
    // A description that createControl cannot build is skipped: its reserved ref goes unused and
    // its name is never registered.
    if (!control) continue;
    controls.add(std::move(control), parent);
    controls.nameControl(entry->name, ref);
  }
  for (const Binding& binding : layout.bindings) {
    bindHandler(controls.findByName(binding.control), binding.kind, binding.handler);
  }
  applyTabOrder(layout.tabOrder);
  if (windowSpec.visible) window.widget()->show();
  // Raised last, so the Created handler finds every control, binding and Tab stop already in
  // place.
  raiseEvent({EventKind::Created, window.ref()});
  return {};
}

bool mainWindowMayClose(QWidget* window) {
  const Control* control = registry().mainWindow();
  if (!control || control->widget() != window) return true;
  if (hasHandler(control->ref(), EventKind::CanClose)) {
    raiseEvent({EventKind::CanClose, control->ref()}, window);
  } else {
    destroyMainWindowLater();
  }
  // A CanClose handler permits the close by calling destroyMainWindowLater. If it does not,
  // destroyPending stays false and the close is refused.
  return destroyPending;
}

void destroyMainWindowLater() {
  // Repeated calls before the unload schedule raiseDestroyed only once.
  if (destroyPending) return;
  destroyPending = true;
  afterCurrentHandlerReturns(raiseDestroyed);
}

void unloadEverything() {
  destroyPending = false;
  registry().destroyAll();
  clearHandlers();
  clearDeferredWork();
}

}  // namespace pixvane::toolkit
