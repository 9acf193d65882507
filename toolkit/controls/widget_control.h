#pragma once
// A control shown by a real widget. Window thread only.

#include <QPointer>
#include <QWidget>

#include "toolkit/controls/control.h"

namespace pixvane::toolkit {

class WidgetControl : public Control {
 public:
  WidgetControl(ControlKind kind, std::string name, ControlRef ref, QWidget* widget);
  ~WidgetControl() override;

  std::int64_t number(int property) const override;
  void setNumber(int property, std::int64_t value) override;
  void moveInto(Control& container) override;
  void placeUnder(Control& above) override;
  QWidget* widget() const override { return widget_; }

  // The control that `widget` shows; none for widgets that show none.
  static ControlRef controlOf(const QWidget& widget);

 protected:
  // Gives `clone` this control's place, size and states.
  void copyCommonTo(WidgetControl& clone) const;
  QWidget* parentWidget() const;

 private:
  QPointer<QWidget> widget_;
};

}  // namespace pixvane::toolkit
