#pragma once
// A light control: drawn and hit-tested by its container's item layer, with
// the same properties, events and clones as a widget would have. Window
// thread only.

#include <QAccessible>
#include <QRect>
#include <QString>

#include "toolkit/controls/control.h"
#include "toolkit/items/item_layer.h"

class QKeyEvent;
class QPainter;

namespace pixvane::toolkit {

class ItemControl : public Control, public LayerPlace {
 public:
  ItemControl(ControlKind kind, std::string name, ControlRef ref);
  ~ItemControl() override;

  std::int64_t number(int property) const override;
  void setNumber(int property, std::int64_t value) override;
  void moveInto(Control& container) override;
  void placeUnder(Control& above) override;

  QRect rect() const { return rect_; }
  QRect globalRect() const;  // on the screen; empty outside a layer
  bool visible() const { return visible_; }
  bool enabled() const { return enabled_; }
  ItemLayer* layer() const { return layer_; }

  virtual void paint(QPainter& painter, const QWidget& host) const = 0;
  // Mouse input the layer found on this (visible, enabled) item.
  virtual void leftPressed() {}
  virtual void leftReleased(bool overItem) { (void)overItem; }
  virtual void rightReleased() {}

  // Whether it can take the keyboard focus (Handle::setFocus), and has it.
  virtual bool takesFocus() const { return false; }
  bool hasFocus() const;
  // A key pressed while it has the focus: true when the item took it, as a
  // check box takes Space; the others are raised as KeyPressed.
  virtual bool takeKey(const QKeyEvent&) { return false; }

  // What assistive technology sees of this item.
  virtual QAccessible::Role accessibleRole() const = 0;
  virtual QString accessibleName() const = 0;
  virtual bool checkable() const { return false; }
  virtual bool checked() const { return false; }
  // The item's default action, as a person's click would do it.
  virtual void activate() {}
  // The interface, created on first use and owned by Qt's cache.
  QAccessibleInterface* accessible();
  // Tells assistive technology that the item has the keyboard focus now.
  void announceFocus();

 protected:
  // Copies the properties all items share into `clone`.
  void copyCommonTo(ItemControl& clone) const;
  void repaint() const;
  // Tells assistive technology, when one listens, that `change` happened.
  void notifyAccessible(QAccessible::Event change);

 private:
  void setRect(const QRect& rect);
  void leaveLayer();

  QRect rect_;
  ItemLayer* layer_ = nullptr;
  QAccessible::Id accessibleId_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
};

}  // namespace pixvane::toolkit
