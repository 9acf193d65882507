/*
 * Lets Qt's accessibility tree see items that are drawn inside a host widget rather than shown by
 * widgets of their own. ItemAccessible describes one item: its name, role, state, screen
 * rectangle, and a toggle action for items that can be checked. HostAccessible lists the host's
 * child widgets first and its layer's items after them, so item indices start at the widget count.
 * installItemAccessibility registers a factory that makes a HostAccessible for each widget that is
 * also an ItemHost. An item with no layer reports no window, no parent and an empty rectangle.
 */
#include "toolkit/item_accessible.h"

#include <QGroupBox>
#include <QWidget>
#include <algorithm>
#include <iterator>

#include "toolkit/item_control.h"
#include "toolkit/item_layer.h"

namespace pixvane::toolkit {

QWindow* ItemAccessible::window() const {
  // The window is the native handle of the host's top-level window.
  return item_.layer() ? item_.layer()->host().window()->windowHandle() : nullptr;
}

QAccessibleInterface* ItemAccessible::parent() const {
  return item_.layer() ? QAccessible::queryAccessibleInterface(&item_.layer()->host()) : nullptr;
}

QString ItemAccessible::text(QAccessible::Text kind) const {
  return kind == QAccessible::Name ? item_.accessibleName() : QString();
}

QRect ItemAccessible::rect() const {
  if (!item_.layer()) return {};
  const QWidget& host = item_.layer()->host();
  // Item rectangles are in host coordinates: an item at (10,20) in a host whose origin is at
  // (100,200) on screen reports (110,220).
  return QRect(host.mapToGlobal(item_.rect().topLeft()), item_.rect().size());
}

QAccessible::Role ItemAccessible::role() const { return item_.accessibleRole(); }

QAccessible::State ItemAccessible::state() const {
  QAccessible::State state;
  state.invisible = !item_.visible();
  state.disabled = !item_.enabled();
  state.checkable = item_.checkable();
  state.checked = item_.checked();
  return state;
}

void* ItemAccessible::interface_cast(QAccessible::InterfaceType type) {
  // Only checkable items offer the action interface; for others the null result means no actions.
  if (type == QAccessible::ActionInterface && item_.checkable()) {
    return static_cast<QAccessibleActionInterface*>(this);
  }
  return nullptr;
}

QStringList ItemAccessible::actionNames() const { return {toggleAction()}; }

void ItemAccessible::doAction(const QString& actionName) {
  // The request is ignored while the item is hidden or disabled.
  if (actionName == toggleAction() && item_.visible() && item_.enabled()) item_.activate();
}

HostAccessible::HostAccessible(QWidget* host, ItemLayer& layer, QAccessible::Role role)
    : QAccessibleWidget(host, role), layer_(layer) {}

QString HostAccessible::text(QAccessible::Text kind) const {
  const auto* groupBox = qobject_cast<const QGroupBox*>(widget());
  // A group box's title is its accessible name.
  if (kind == QAccessible::Name && groupBox) return groupBox->title();
  return QAccessibleWidget::text(kind);
}

int HostAccessible::childCount() const {
  return widgetChildCount() + static_cast<int>(layer_.items().size());
}

QAccessibleInterface* HostAccessible::child(int index) const {
  const int widgets = widgetChildCount();
  // Indices at or past the widget count map to items: with 3 widgets, index 4 is item 1.
  if (index < widgets) return QAccessibleWidget::child(index);
  const auto& items = layer_.items();
  const auto item = static_cast<std::size_t>(index - widgets);
  return item < items.size() ? (*std::next(items.begin(), static_cast<long>(item)))->accessible()
                             : nullptr;
}

int HostAccessible::indexOfChild(const QAccessibleInterface* child) const {
  const auto* itemChild = dynamic_cast<const ItemAccessible*>(child);
  if (!itemChild) return QAccessibleWidget::indexOfChild(child);
  const auto& items = layer_.items();
  // Items are matched by the identity of the item object.
  const auto found = std::find(items.begin(), items.end(), &itemChild->item());
  return found == items.end()
             ? -1
             : widgetChildCount() + static_cast<int>(std::distance(items.begin(), found));
}

// Child widgets lie above the items, the later ones on top.
QAccessibleInterface* HostAccessible::childAt(int x, int y) const {
  // Hidden widgets are skipped; the point and the rectangles are both in screen coordinates.
  for (int index = widgetChildCount() - 1; index >= 0; --index) {
    QAccessibleInterface* widgetChild = QAccessibleWidget::child(index);
    if (widgetChild && !widgetChild->state().invisible && widgetChild->rect().contains(x, y)) {
      return widgetChild;
    }
  }
  // The layer looks items up in host coordinates, hence the mapping.
  ItemControl* item = layer_.itemAt(widget()->mapFromGlobal(QPoint(x, y)));
  return item ? item->accessible() : nullptr;
}

void installItemAccessibility() {
  QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
    auto* host = dynamic_cast<ItemHost*>(object);
    auto* widget = qobject_cast<QWidget*>(object);
    if (!host || !widget) return nullptr;
    // Top-level hosts are windows, group boxes are groupings and other hosts are panes.
    const QAccessible::Role role = widget->isWindow()                 ? QAccessible::Window
                                   : qobject_cast<QGroupBox*>(widget) ? QAccessible::Grouping
                                                                      : QAccessible::Pane;
    return new HostAccessible(widget, host->itemLayer(), role);
  });
}

}  // namespace pixvane::toolkit
