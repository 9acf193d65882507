/*
 * Keeps one container's items in stacking order, paints those that meet the exposed area and finds
 * the topmost one under a point. Items call add and remove as they come and go, and repaint their
 * rects through it. Mouse presses and releases from the host go to the enabled item under the
 * pointer, or are raised as the container's own events. The left press is remembered by ref, so
 * the release reaches the same item even off it.
 */
#include "toolkit/items/item_layer.h"

#include <QMouseEvent>
#include <QWidget>
#include <utility>

#include "toolkit/controls/registry.h"
#include "toolkit/items/item_control.h"
#include "toolkit/runtime/events.h"

namespace pixvane::toolkit {

ItemLayer::ItemLayer(QWidget& host, ControlRef owner) : host_(host), owner_(owner) {}

void ItemLayer::add(ItemControl& item, ItemControl* above) {
  items_.insert(item, above);
  if (item.visible()) repaint(item.rect());
}

void ItemLayer::remove(ItemControl& item) {
  items_.remove(item);
  if (pressed_ == item.ref()) pressed_ = {};
  if (item.visible()) repaint(item.rect());
}

ItemControl* ItemLayer::itemAt(QPoint point) const {
  for (ItemControl* item = items_.last(); item; item = Items::previous(*item)) {
    if (item->visible() && item->rect().contains(point)) return item;
  }
  return nullptr;
}

void ItemLayer::repaint(const QRect& rect) const {
  if (!host_.isVisible()) return;
  // Only what the ancestors let through: a grid page is far taller than the
  // viewport that clips it, and updates below the fold would pile up.
  QRect seen = rect & host_.rect();
  QPoint hostOrigin;
  // Each step moves seen into the parent's coordinates and clips it there. For example, with the
  // host at (0, 500) in a viewport 300 high, a rect from y 0 to 50 becomes y 500 to 550, is
  // clipped away, and no update is made.
  for (const QWidget* widget = &host_; widget->parentWidget() && !seen.isEmpty();
       widget = widget->parentWidget()) {
    hostOrigin += widget->pos();
    seen = seen.translated(widget->pos()) & widget->parentWidget()->rect();
  }
  if (!seen.isEmpty()) host_.update(seen.translated(-hostOrigin));
}

void ItemLayer::paint(QPainter& painter, const QRect& exposed) const {
  for (const ItemControl* item : items_) {
    if (item->visible() && item->rect().intersects(exposed)) item->paint(painter, host_);
  }
}

// A disabled item takes no input: it goes to the container, as it does past
// a disabled widget.
ItemControl* ItemLayer::enabledItemAt(QPoint point) const {
  ItemControl* item = itemAt(point);
  return item && item->enabled() ? item : nullptr;
}

void ItemLayer::mousePress(QMouseEvent& event) {
  event.accept();
  ItemControl* item = enabledItemAt(event.position().toPoint());
  const bool left = event.button() == Qt::LeftButton;
  if (left) pressed_ = item ? item->ref() : ControlRef{};
  if (item) {
    if (left) item->leftPressed();
  } else if (left) {
    raiseEvent({EventKind::LeftPressed, owner_}, &host_);
  }
}

void ItemLayer::mouseRelease(QMouseEvent& event) {
  event.accept();
  const QPoint point = event.position().toPoint();
  ItemControl* item = enabledItemAt(point);
  if (event.button() == Qt::LeftButton) {
    // Looked up by ref, so an item deleted since the press is found as none; pressed_ is cleared
    // either way.
    auto* pressed = registry().findAs<ItemControl>(std::exchange(pressed_, {}));
    // overItem is true only when the release lands on the same enabled item.
    if (pressed) pressed->leftReleased(pressed == item);
  } else if (event.button() == Qt::RightButton) {
    if (item) {
      item->rightReleased();
    } else if (host_.rect().contains(point)) {
      raiseEvent({EventKind::RightReleased, owner_}, &host_);
    }
  }
}

}  // namespace pixvane::toolkit
