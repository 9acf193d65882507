/*
 * Gives light items the geometry, visibility and enabled properties they all share, and keeps each
 * item's link to the layer that draws it. Property writes go through setRect and repaint, which
 * schedule repaints of the old and the new area, but only while the item is in a layer and shown.
 * moveInto and placeUnder take the item out of its present layer before adding it to the new one,
 * and the destructor does the same. The accessible interface is made on first use and registered
 * with Qt, which keeps it until the destructor deletes it by id.
 */
#include "toolkit/items/item_control.h"

#include "toolkit/controls/properties.h"
#include "toolkit/items/item_accessible.h"
#include "toolkit/items/shape_box_widget.h"
#include "toolkit/runtime/qt_values.h"

namespace pixvane::toolkit {

ItemControl::ItemControl(ControlKind kind, std::string name, ControlRef ref)
    : Control(kind, std::move(name), ref) {}

ItemControl::~ItemControl() {
  // Leaving the layer first stops it from painting or hit-testing a destroyed item.
  leaveLayer();
  if (accessibleId_) QAccessible::deleteAccessibleInterface(accessibleId_);
}

std::int64_t ItemControl::number(int property) const {
  switch (property) {
    case prop::kLeft:
      return rect_.left();
    case prop::kTop:
      return rect_.top();
    case prop::kWidth:
      return rect_.width();
    case prop::kHeight:
      return rect_.height();
    case prop::kVisible:
      return visible_ ? 1 : 0;
    case prop::kDisabled:
      return enabled_ ? 0 : 1;
    default:
      reportMissingProperty(property);
      return 0;
  }
}

void ItemControl::setNumber(int property, std::int64_t value) {
  const int pixels = toPixels(value);
  switch (property) {
    case prop::kLeft:
      // Moving keeps the size: setting Left to 30 on a rect at x 10 translates it by 20.
      setRect(rect_.translated(pixels - rect_.left(), 0));
      break;
    case prop::kTop:
      setRect(rect_.translated(0, pixels - rect_.top()));
      break;
    case prop::kWidth:
      setRect({rect_.topLeft(), QSize(std::max(pixels, 0), rect_.height())});
      break;
    case prop::kHeight:
      setRect({rect_.topLeft(), QSize(rect_.width(), std::max(pixels, 0))});
      break;
    case prop::kVisible:
      if (visible_ == (value != 0)) return;
      // Hiding repaints the area before the flag drops, and showing repaints it after the flag
      // rises, since repaint does nothing while the item is hidden.
      if (visible_) repaint();
      visible_ = value != 0;
      if (visible_) repaint();
      notifyAccessible(visible_ ? QAccessible::ObjectShow : QAccessible::ObjectHide);
      break;
    case prop::kDisabled:
      enabled_ = value == 0;
      repaint();
      break;
    default:
      reportMissingProperty(property);
      break;
  }
}

void ItemControl::setRect(const QRect& rect) {
  if (rect == rect_) return;
  repaint();
  rect_ = rect;
  repaint();
}

void ItemControl::moveInto(Control& container) {
  ItemLayer* target = container.itemLayer();
  if (!target) return;
  leaveLayer();
  layer_ = target;
  layer_->add(*this, nullptr);
}

void ItemControl::placeUnder(Control& above) {
  auto* sibling = dynamic_cast<ItemControl*>(&above);
  // The target is the layer of the item's current parent, whatever layer above is in.
  ItemLayer* target = parent() ? parent()->itemLayer() : nullptr;
  if (!target) return;
  leaveLayer();
  layer_ = target;
  // above is used only when it is an item in that same layer; otherwise the item goes on top.
  layer_->add(*this, sibling && sibling->layer_ == target ? sibling : nullptr);
}

void ItemControl::leaveLayer() {
  if (layer_) layer_->remove(*this);
  layer_ = nullptr;
}

QRect ItemControl::globalRect() const {
  if (!layer_) return {};
  return {layer_->host().mapToGlobal(rect_.topLeft()), rect_.size()};
}

bool ItemControl::hasFocus() const {
  // The box must have the window's focus and name this item as its focused item.
  const ShapeBoxWidget* box = takesFocus() ? focusBoxOf(*this) : nullptr;
  return box && box->hasFocus() && box->focusedItem() == this;
}

void ItemControl::copyCommonTo(ItemControl& clone) const {
  clone.rect_ = rect_;
  clone.visible_ = visible_;
  clone.enabled_ = enabled_;
}

void ItemControl::repaint() const {
  if (layer_ && visible_) layer_->repaint(rect_);
}

QAccessibleInterface* ItemControl::accessible() {
  if (!accessibleId_) {
    accessibleId_ = QAccessible::registerAccessibleInterface(new ItemAccessible(*this));
  }
  return QAccessible::accessibleInterface(accessibleId_);
}

void ItemControl::announceFocus() {
  if (!assistiveTechnologyListens() || !layer_) return;
  // Unlike notifyAccessible, this creates the interface if need be, so the focus is announced even
  // for an item never asked about.
  QAccessibleEvent event(accessible(), QAccessible::Focus);
  tellAssistiveTechnology(event);
}

// Only an item that assistive technology has asked about needs telling: it
// finds the others when it reads their container. Making an interface just
// to announce an item would give a grid of 100,000 cells 200,000 of them.
void ItemControl::notifyAccessible(QAccessible::Event change) {
  if (!assistiveTechnologyListens() || !layer_ || !accessibleId_) return;
  QAccessibleEvent event(accessible(), change);
  tellAssistiveTechnology(event);
}

}  // namespace pixvane::toolkit
