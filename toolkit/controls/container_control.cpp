/*
 * Makes the widgets for container controls. A GroupBox becomes a titled QGroupBox host, and any
 * other kind through the public constructor a ShapeBoxWidget. The main window is a parentless
 * MainWindowWidget whose close goes ahead only if mainWindowMayClose allows it. Keys reaching the
 * window go to the host handler first and are then raised as KeyPressed. Light items are found by
 * casting the widget to ItemHost. WindowControl adds the frame position and fixed client size as
 * properties.
 */
#include "toolkit/controls/container_control.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>

#include "toolkit/controls/host_widget.h"
#include "toolkit/controls/properties.h"
#include "toolkit/items/shape_box_widget.h"
#include "toolkit/runtime/events.h"
#include "toolkit/runtime/key_codes.h"
#include "toolkit/runtime/main_window.h"
#include "toolkit/runtime/qt_values.h"

namespace pixvane::toolkit {
namespace {

class MainWindowWidget : public HostWidget<QWidget> {
 public:
  MainWindowWidget(ControlRef ref, QWidget* parent) : HostWidget(ref, parent), ref_(ref) {}

 protected:
  void closeEvent(QCloseEvent* event) override { event->setAccepted(mainWindowMayClose(this)); }
  // Keys that no control of the window took come here.
  void keyPressEvent(QKeyEvent* event) override {
    HostWidget::keyPressEvent(event);
    // An auto-repeat still reaches the host handler but raises no event, so a held key gives one
    // KeyPressed.
    if (event->isAutoRepeat()) return;
    raiseEvent(keyEvent(EventKind::KeyPressed, ref_, *event), this);
  }

 private:
  ControlRef ref_;
};

QWidget* makeContainerWidget(ControlKind kind, ControlRef ref, const QString& caption,
                             QWidget* parent) {
  if (kind == ControlKind::GroupBox) {
    auto* box = new HostWidget<QGroupBox>(ref, parent);
    box->setTitle(caption);
    return box;
  }
  // Every kind other than GroupBox lands here.
  return new ShapeBoxWidget(ref, parent);
}

}  // namespace

ContainerControl::ContainerControl(ControlKind kind, std::string name, ControlRef ref,
                                   const QString& caption, QWidget* parent)
    : WidgetControl(kind, std::move(name), ref, makeContainerWidget(kind, ref, caption, parent)) {}

ContainerControl::ContainerControl(std::string name, ControlRef ref, QWidget* widget)
    : WidgetControl(ControlKind::Window, std::move(name), ref, widget) {}

// A clone holds none of the template's children.
std::unique_ptr<Control> ContainerControl::makeClone(ControlRef ref) const {
  // Only a group box has a title; a shape box clone gets an empty caption, and kind() makes the
  // same widget type again.
  const auto* box = qobject_cast<const QGroupBox*>(widget());
  auto clone = std::make_unique<ContainerControl>(kind(), name(), ref,
                                                  box ? box->title() : QString(), parentWidget());
  copyCommonTo(*clone);
  return clone;
}

ItemLayer* ContainerControl::itemLayer() const {
  auto* host = dynamic_cast<ItemHost*>(widget());
  // Null when the widget is not an ItemHost.
  return host ? &host->itemLayer() : nullptr;
}

WindowControl::WindowControl(std::string name, ControlRef ref, const WindowLayout& layout)
    : ContainerControl(std::move(name), ref, new MainWindowWidget(ref, nullptr)) {
  QWidget* window = widget();
  window->setWindowTitle(qtStringFromUtf8(layout.title));
  window->setFixedSize(layout.clientWidth, layout.clientHeight);
  window->move(layout.left, layout.top);
}

// Left and top place the window's frame; width and height are its client area.
std::int64_t WindowControl::number(int property) const {
  switch (property) {
    case prop::kLeft:
      return widget()->x();
    case prop::kTop:
      return widget()->y();
    default:
      return ContainerControl::number(property);
  }
}

void WindowControl::setNumber(int property, std::int64_t value) {
  QWidget* window = widget();
  // Left and top may be negative and move the frame off screen, while width and height below 0 are
  // clamped to 0.
  const int pixels = toPixels(value);
  switch (property) {
    case prop::kLeft:
      window->move(pixels, window->y());
      break;
    case prop::kTop:
      window->move(window->x(), pixels);
      break;
    case prop::kWidth:
      window->setFixedSize(std::max(pixels, 0), window->height());
      break;
    case prop::kHeight:
      window->setFixedSize(window->width(), std::max(pixels, 0));
      break;
    default:
      ContainerControl::setNumber(property, value);
  }
}

}  // namespace pixvane::toolkit
