/*
 * Exposes light items to Qt accessibility as interfaces with no QObject, each reading its role,
 * name, screen rect and state live from its ItemControl, with a toggle action for checkable items.
 * HostAccessible stands for a container widget and lists as children the controls registered under
 * its layer's owner, leaving menu controls out, so widgets and items share one run of indexes.
 * Hit-testing instead checks child widgets first and then the item layer. installItemAccessibility
 * registers the factory that builds HostAccessible for item hosts, and events go either to an
 * installed listener or to Qt.
 */
#include "toolkit/items/item_accessible.h"

#include <QGroupBox>
#include <QWidget>
#include <algorithm>

#include "toolkit/controls/registry.h"
#include "toolkit/controls/widget_control.h"
#include "toolkit/items/item_control.h"
#include "toolkit/items/item_layer.h"
#include "toolkit/runtime/seam.h"

namespace pixvane::toolkit {
namespace {

// Menu entries are read from their popup menu, never from a container.
bool isRead(const Control* control) {
  const ControlKind kind = control->kind();
  return kind != ControlKind::Menu && kind != ControlKind::MenuItem &&
         kind != ControlKind::MenuSeparator;
}

QAccessibleInterface* accessibleOf(Control& control) {
  // A control with a widget uses Qt's own interface for that widget, an item gets its cached
  // ItemAccessible, and anything else has none.
  if (QWidget* widget = control.widget()) return QAccessible::queryAccessibleInterface(widget);
  auto* item = dynamic_cast<ItemControl*>(&control);
  return item ? item->accessible() : nullptr;
}

}  // namespace

QWindow* ItemAccessible::window() const {
  return item_.layer() ? item_.layer()->host().window()->windowHandle() : nullptr;
}

QAccessibleInterface* ItemAccessible::parent() const {
  return item_.layer() ? QAccessible::queryAccessibleInterface(&item_.layer()->host()) : nullptr;
}

QString ItemAccessible::text(QAccessible::Text kind) const {
  return kind == QAccessible::Name ? item_.accessibleName() : QString();
}

QRect ItemAccessible::rect() const { return item_.globalRect(); }

QAccessible::Role ItemAccessible::role() const { return item_.accessibleRole(); }

QAccessible::State ItemAccessible::state() const {
  QAccessible::State state;
  state.invisible = !item_.visible();
  state.disabled = !item_.enabled();
  state.checkable = item_.checkable();
  state.checked = item_.checked();
  state.focusable = item_.takesFocus();
  state.focused = item_.hasFocus();
  return state;
}

void* ItemAccessible::interface_cast(QAccessible::InterfaceType type) {
  // Only checkable items offer the action interface; other items offer no toggle.
  if (type == QAccessible::ActionInterface && item_.checkable()) {
    return static_cast<QAccessibleActionInterface*>(this);
  }
  return nullptr;
}

QStringList ItemAccessible::actionNames() const { return {toggleAction()}; }

void ItemAccessible::doAction(const QString& actionName) {
  // A hidden or disabled item ignores the toggle, as it would ignore a click.
  if (actionName == toggleAction() && item_.visible() && item_.enabled()) item_.activate();
}

HostAccessible::HostAccessible(QWidget* host, ItemLayer& layer, QAccessible::Role role)
    : QAccessibleWidget(host, role), layer_(layer) {}

QString HostAccessible::text(QAccessible::Text kind) const {
  const auto* groupBox = qobject_cast<const QGroupBox*>(widget());
  if (kind == QAccessible::Name && groupBox) return groupBox->title();
  return QAccessibleWidget::text(kind);
}

const Control::Children& HostAccessible::controls() const {
  // A host whose owner is no longer registered reads as having no children.
  static const Control::Children none;
  const Control* host = registry().find(layer_.owner());
  return host ? host->children() : none;
}

int HostAccessible::childCount() const {
  const auto& controls = this->controls();
  return static_cast<int>(std::count_if(controls.begin(), controls.end(), isRead));
}

QAccessibleInterface* HostAccessible::child(int index) const {
  for (Control* control : controls()) {
    // index counts down only over read controls, so menu entries use up no index: with children A,
    // Menu, B, index 1 passes A (1 to 0), skips Menu and returns B.
    if (isRead(control) && index-- == 0) return accessibleOf(*control);
  }
  return nullptr;
}

int HostAccessible::indexOfChild(const QAccessibleInterface* child) const {
  if (!child) return -1;
  const Control* wanted = nullptr;
  // An item's interface leads straight to its control, and a widget's leads to the control
  // registered for that widget. Anything else leaves wanted null, which no control equals, so the
  // result is -1.
  if (const auto* item = dynamic_cast<const ItemAccessible*>(child)) {
    wanted = &item->item();
  } else if (const auto* widget = qobject_cast<const QWidget*>(child->object())) {
    wanted = registry().find(WidgetControl::controlOf(*widget));
  }
  int index = 0;
  for (const Control* control : controls()) {
    if (!isRead(control)) continue;
    if (control == wanted) return index;
    ++index;
  }
  return -1;
}

// Child widgets lie above the items, the later ones on top.
QAccessibleInterface* HostAccessible::childAt(int x, int y) const {
  // Hidden widgets are passed over, so the point reaches the items beneath them.
  for (int index = widgetChildCount() - 1; index >= 0; --index) {
    QAccessibleInterface* widgetChild = QAccessibleWidget::child(index);
    if (widgetChild && !widgetChild->state().invisible && widgetChild->rect().contains(x, y)) {
      return widgetChild;
    }
  }
  ItemControl* item = layer_.itemAt(widget()->mapFromGlobal(QPoint(x, y)));
  return item ? item->accessible() : nullptr;
}

void installItemAccessibility() {
  QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
    auto* host = dynamic_cast<ItemHost*>(object);
    auto* widget = qobject_cast<QWidget*>(object);
    if (!host || !widget) return nullptr;
    const QAccessible::Role role = widget->isWindow()                 ? QAccessible::Window
                                   : qobject_cast<QGroupBox*>(widget) ? QAccessible::Grouping
                                                                      : QAccessible::Pane;
    return new HostAccessible(widget, host->itemLayer(), role);
  });
}

bool assistiveTechnologyListens() {
  return QAccessible::isActive() || static_cast<bool>(installedListener());
}

void tellAssistiveTechnology(QAccessibleEvent& event) {
  // An installed listener takes the event in Qt's place; Qt is not told as well.
  if (const auto& listener = installedListener()) {
    listener(event);
  } else {
    QAccessible::updateAccessibility(&event);
  }
}

}  // namespace pixvane::toolkit
