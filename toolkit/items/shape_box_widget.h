#pragma once
// The widget of a shape box. One in the window's Tab order is a single stop
// for Tab however many light items it holds: one item inside it (at any
// depth) is its focused item, which the keys pressed while the box has the
// focus reach, and which assistive technology is told has the focus. It
// raises FocusEntered, and WheelScrolled for the turns over it and the
// shape boxes inside it. Window thread only.

#include <QWidget>

#include "toolkit/controls/host_widget.h"
#include "toolkit/controls/wheel_taker.h"

namespace pixvane::toolkit {

class Control;
class ItemControl;

class ShapeBoxWidget : public HostWidget<QWidget>, public WheelTaker {
 public:
  ShapeBoxWidget(ControlRef owner, QWidget* parent);

  // Whether it takes the focus: the layout put it in the Tab order.
  bool takesFocus() const { return (focusPolicy() & Qt::TabFocus) != 0; }
  bool takesWheel() const override { return takesFocus(); }

  // Makes `item` its focused item and gives the box the window's focus.
  void focusItem(const ItemControl& item);
  // Gives the box the window's focus with no item focused.
  void focusItself();
  // The focused item while it is inside the box and shown; none otherwise.
  ItemControl* focusedItem() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  ControlRef owner() { return itemLayer().owner(); }
  void announceFocusLater();

  ControlRef focusedItem_;
  bool announcePosted_ = false;
};

// The box that takes the focus for `control`: the nearest one around it.
ShapeBoxWidget* focusBoxOf(const Control& control);

}  // namespace pixvane::toolkit
