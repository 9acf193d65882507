#pragma once
// A vertical scroll bar: minimum, maximum, page step, line step, position
// (properties 8..12). PositionChanged is raised when the user moves it, not
// when code sets it; the wheel does not move it but raises WheelScrolled
// with the notches turned. While it has the focus, wheel turns anywhere in
// its window reach it. Window thread only.

#include "toolkit/controls/widget_control.h"

namespace pixvane::toolkit {

class ScrollControl : public WidgetControl {
 public:
  ScrollControl(std::string name, ControlRef ref, QWidget* parent);

  std::int64_t number(int property) const override;
  void setNumber(int property, std::int64_t value) override;
  std::unique_ptr<Control> makeClone(ControlRef ref) const override;
};

}  // namespace pixvane::toolkit
