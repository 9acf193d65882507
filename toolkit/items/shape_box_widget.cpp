#include "toolkit/items/shape_box_widget.h"

#include <QKeyEvent>
#include <QPointer>

#include "toolkit/controls/registry.h"
#include "toolkit/items/item_accessible.h"
#include "toolkit/items/item_control.h"
#include "toolkit/runtime/events.h"
#include "toolkit/runtime/key_codes.h"
#include "toolkit/runtime/window_thread.h"

namespace pixvane::toolkit {

ShapeBoxWidget::ShapeBoxWidget(ControlRef owner, QWidget* parent) : HostWidget(owner, parent) {
  // It paints its own background, so that what lies under it is not painted
  // again whenever it or its children move: every step of a grid's scroll
  // would repaint the window's frame beneath it.
  setAutoFillBackground(true);
}

void ShapeBoxWidget::focusItem(const ItemControl& item) {
  const bool moved = focusedItem_ != item.ref();
  focusedItem_ = item.ref();
  if (!hasFocus()) {
    setFocus(Qt::OtherFocusReason);  // its focus-in tells of the item
  } else if (moved) {
    announceFocusLater();
  }
}

void ShapeBoxWidget::focusItself() {
  const bool hadItem = focusedItem() != nullptr;
  focusedItem_ = {};
  if (!hasFocus()) {
    setFocus(Qt::OtherFocusReason);
  } else if (hadItem && assistiveTechnologyListens()) {
    QAccessibleEvent event(this, QAccessible::Focus);
    tellAssistiveTechnology(event);
  }
}

ItemControl* ShapeBoxWidget::focusedItem() const {
  auto* item = registry().findAs<ItemControl>(focusedItem_);
  return item && item->visible() && focusBoxOf(*item) == this ? item : nullptr;
}

// The window sees the keys after the item, so that its own keys (Esc) work
// wherever the focus is.
void ShapeBoxWidget::keyPressEvent(QKeyEvent* event) {
  event->ignore();
  if (!takesFocus()) return;
  ItemControl* item = focusedItem();
  if (item && item->takeKey(*event)) {
    event->accept();
    return;
  }
  raiseEvent(keyEvent(EventKind::KeyPressed, item ? item->ref() : owner(), *event), this);
}

void ShapeBoxWidget::focusInEvent(QFocusEvent* event) {
  HostWidget::focusInEvent(event);
  if (!takesFocus()) return;
  if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
    raiseEvent({EventKind::FocusEntered, owner()}, this);
  }
  announceFocusLater();
}

// A box inside one of the Tab order (a grid page) passes the turns on to it.
void ShapeBoxWidget::wheelEvent(QWheelEvent* event) {
  const Control* control = registry().find(owner());
  ShapeBoxWidget* box = takesWheel() ? this : control ? focusBoxOf(*control) : nullptr;
  if (box) {
    raiseWheelScrolled(box->owner(), *event, this);
  } else {
    event->ignore();
  }
}

// Qt tells of the box's own focus after its focus-in has been handled; the
// item's focus must come after that, or the box would seem to hold it.
void ShapeBoxWidget::announceFocusLater() {
  if (!assistiveTechnologyListens() || announcePosted_) return;
  announcePosted_ = true;
  postToWindowThread([box = QPointer<ShapeBoxWidget>(this)] {
    if (!box) return;
    box->announcePosted_ = false;
    ItemControl* item = box->focusedItem();
    if (item && box->hasFocus()) item->announceFocus();
  });
}

ShapeBoxWidget* focusBoxOf(const Control& control) {
  for (const Control* around = control.parent(); around; around = around->parent()) {
    auto* box = dynamic_cast<ShapeBoxWidget*>(around->widget());
    if (box && box->takesFocus()) return box;
  }
  return nullptr;
}

}  // namespace pixvane::toolkit
