#pragma once
// The light items (canvases and check boxes) of one container, painted and
// hit-tested by the container's widget itself: a grid of thousands of cells
// costs no widget per cell. Items lie under the container's child widgets;
// among themselves later ones lie on top. Window thread only.

#include <QRect>

#include "toolkit/controls/intrusive_list.h"
#include "toolkit/toolkit.h"

class QMouseEvent;
class QPainter;
class QWidget;

namespace pixvane::toolkit {

class ItemControl;

// An item's place in its layer: the items right under and over it.
struct LayerPlace {
  ListLinks<ItemControl> links;
};

class ItemLayer {
 public:
  // `owner` is the container control; it raises its own mouse events where
  // no item is hit.
  ItemLayer(QWidget& host, ControlRef owner);

  using Items = IntrusiveList<ItemControl, &LayerPlace::links>;

  QWidget& host() const { return host_; }
  ControlRef owner() const { return owner_; }

  // Adds `item` right under `above`, or on top of all when there is none.
  void add(ItemControl& item, ItemControl* above);
  void remove(ItemControl& item);

  // The topmost visible item at `point`, in the host's coordinates.
  ItemControl* itemAt(QPoint point) const;
  // Schedules a repaint of the part of `rect` that can be seen.
  void repaint(const QRect& rect) const;
  void paint(QPainter& painter, const QRect& exposed) const;

  void mousePress(QMouseEvent& event);
  void mouseRelease(QMouseEvent& event);

 private:
  ItemControl* enabledItemAt(QPoint point) const;

  QWidget& host_;
  ControlRef owner_;
  Items items_;
  ControlRef pressed_;  // the item the left button went down on
};

// Implemented by the widgets of container controls.
class ItemHost {
 public:
  virtual ~ItemHost() = default;
  virtual ItemLayer& itemLayer() = 0;
};

}  // namespace pixvane::toolkit
