// Controls and their properties. Property calls from worker threads are
// carried out on the window thread; everything else runs there.

#include <QWidget>

#include "toolkit/controls/properties.h"
#include "toolkit/controls/registry.h"
#include "toolkit/controls/widget_control.h"
#include "toolkit/items/item_control.h"
#include "toolkit/items/shape_box_widget.h"
#include "toolkit/runtime/events.h"
#include "toolkit/runtime/main_window.h"
#include "toolkit/runtime/window_thread.h"
#include "toolkit/testing.h"
#include "toolkit/toolkit.h"

namespace pixvane::toolkit {
namespace {

// Walks from container up through its parents; true when control is the container itself or one of
// its ancestors, so that moving it there would form a cycle.
bool isInside(const Control& control, const Control& container) {
  for (const Control* at = &container; at; at = at->parent()) {
    if (at == &control) return true;
  }
  return false;
}

}  // namespace

ControlRef findControl(std::string_view name) { return registry().findByName(name); }

void setProperty(ControlRef control, int property, std::int64_t value) {
  // The lambdas capture by reference, and getProperty reads value after the call, so these calls
  // rely on runOnWindowThread finishing the work before it returns. An unknown ref is ignored.
  runOnWindowThread([&] {
    if (Control* found = registry().find(control)) found->setNumber(property, value);
  });
}

void setProperty(ControlRef control, int property, std::string_view textOrBytes) {
  runOnWindowThread([&] {
    if (Control* found = registry().find(control)) found->setText(property, textOrBytes);
  });
}

// Reads 0 when the ref names no control, the same as a property that is really 0.
std::int64_t getProperty(ControlRef control, int property) {
  std::int64_t value = 0;
  runOnWindowThread([&] {
    if (const Control* found = registry().find(control)) value = found->number(property);
  });
  return value;
}

Text getTextProperty(ControlRef control, int property) {
  Text value;
  runOnWindowThread([&] {
    if (const Control* found = registry().find(control)) value = found->text(property);
  });
  return value;
}

void addToProperty(ControlRef control, int property, std::int64_t delta) {
  // Captures by value because on a worker thread the lambda is posted and may run after this
  // function returns. The read and the write happen together on the window thread, so two posted
  // advances of 5 on position 10 end at 20.
  const auto add = [control, property, delta] {
    if (Control* found = registry().find(control)) {
      found->setNumber(property, found->number(property) + delta);
    }
  };
  // A worker need not wait to be counted: the additions keep their order
  // among its other calls, and waits and worker pools carry them out.
  if (isWindowThread()) {
    add();
  } else {
    postFromAnyThread(add);
  }
}

// An empty ref comes back when the template is unknown or its kind cannot be cloned.
ControlRef cloneControl(ControlRef templateControl) {
  Registry& controls = registry();
  Control* original = controls.find(templateControl);
  if (!original) return {};
  auto made = original->makeClone(controls.reserveRef());
  if (!made) return {};
  // The clone is registered under the template's parent and takes its handler owner, so a clone of
  // a clone still raises the first template's handlers; then it is stacked right under the
  // template.
  Control& clone = controls.add(std::move(made), original->parent());
  clone.setHandlerOwner(original->handlerOwner());
  clone.placeUnder(*original);
  return clone.ref();
}

// Does nothing for an unknown handle, the window, a target that is not a container, a target
// inside the moved control or equal to it, or a control with no parent.
void setParent(const Handle& control, const Handle& container) {
  Control* moved = registry().find(control.ref());
  Control* target = registry().find(container.ref());
  if (!moved || !target || moved->kind() == ControlKind::Window || !isContainer(target->kind()) ||
      isInside(*moved, *target) || !moved->parent()) {
    return;
  }
  // The widget or item moves first, keeping its left and top in the new container; the tree link
  // follows.
  moved->moveInto(*target);
  moved->attachTo(target);
}

void Handle::destroy() const {
  Control* found = registry().find(ref_);
  if (!found) return;
  // The main window is not destroyed at once but through destroyMainWindowLater.
  if (found == registry().mainWindow()) {
    destroyMainWindowLater();
  } else {
    registry().destroy(*found);
  }
}

void Handle::setFocus() const {
  const Control* found = registry().find(ref_);
  if (!found) return;
  // The order is: a shape box that takes focus focuses itself, any other widget gets Qt focus, and
  // an item that takes focus is focused through its shape box; anything else is ignored.
  if (auto* box = dynamic_cast<ShapeBoxWidget*>(found->widget()); box && box->takesFocus()) {
    box->focusItself();
    return;
  }
  if (QWidget* widget = found->widget()) {
    widget->setFocus(Qt::OtherFocusReason);
    return;
  }
  const auto* item = dynamic_cast<const ItemControl*>(found);
  if (ShapeBoxWidget* box = item && item->takesFocus() ? focusBoxOf(*item) : nullptr) {
    box->focusItem(*item);
  }
}

// Starts from the main window's focus widget. A shape box with a focused item answers with that
// item; otherwise the walk climbs widget parents to the first one mapped to a control, so an inner
// child widget reports its owning control. Empty when there is no window or no focus.
ControlRef focusedControl() {
  const Control* window = registry().mainWindow();
  const QWidget* focus = window ? window->widget()->focusWidget() : nullptr;
  if (const auto* box = dynamic_cast<const ShapeBoxWidget*>(focus)) {
    if (const ItemControl* item = box->focusedItem()) return item->ref();
  }
  for (; focus; focus = focus->parentWidget()) {
    if (const ControlRef ref = WidgetControl::controlOf(*focus)) return ref;
  }
  return {};
}

}  // namespace pixvane::toolkit
