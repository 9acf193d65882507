#pragma once
// The widget of a container control: paints its item layer over its own
// background and under its child widgets, and passes mouse input to it.

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "toolkit/items/item_layer.h"

namespace pixvane::toolkit {

template <class Base>
class HostWidget : public Base, public ItemHost {
 public:
  HostWidget(ControlRef owner, QWidget* parent) : Base(parent), layer_(*this, owner) {}
  ItemLayer& itemLayer() override { return layer_; }

 protected:
  void paintEvent(QPaintEvent* event) override {
    Base::paintEvent(event);
    QPainter painter(this);
    layer_.paint(painter, event->rect());
  }
  void mousePressEvent(QMouseEvent* event) override { layer_.mousePress(*event); }
  void mouseDoubleClickEvent(QMouseEvent* event) override { layer_.mousePress(*event); }
  void mouseReleaseEvent(QMouseEvent* event) override { layer_.mouseRelease(*event); }

 private:
  ItemLayer layer_;
};

}  // namespace pixvane::toolkit
