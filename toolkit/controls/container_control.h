#pragma once
// Controls that hold others: the main window, group boxes and shape boxes
// (plain containers that clip their children). Each paints the light items
// in its client area. Window thread only.

#include "toolkit/controls/widget_control.h"

namespace pixvane::toolkit {

class ContainerControl : public WidgetControl {
 public:
  // A group box or a shape box inside `parent`.
  ContainerControl(ControlKind kind, std::string name, ControlRef ref, const QString& caption,
                   QWidget* parent);

  std::unique_ptr<Control> makeClone(ControlRef ref) const override;
  QWidget* containerWidget() const override { return widget(); }
  ItemLayer* itemLayer() const override;

 protected:
  // The main window: `widget` is its host widget, already made.
  ContainerControl(std::string name, ControlRef ref, QWidget* widget);
};

// The main window. Its close asks the CanClose handler, and goes ahead only
// when the handler destroys the window; its Destroyed event is raised once
// the event being handled then has been.
class WindowControl : public ContainerControl {
 public:
  WindowControl(std::string name, ControlRef ref, const WindowLayout& layout);

  std::int64_t number(int property) const override;
  void setNumber(int property, std::int64_t value) override;
  std::unique_ptr<Control> makeClone(ControlRef) const override { return nullptr; }
  void moveInto(Control&) override {}
};

}  // namespace pixvane::toolkit
