#pragma once
// A one-line edit box: property 8 is its content; raises KeyReleased with
// the released key's Windows code (not for auto-repeat). Window thread only.

#include "toolkit/controls/widget_control.h"

namespace pixvane::toolkit {

class EditControl : public WidgetControl {
 public:
  EditControl(std::string name, ControlRef ref, const QString& content, QWidget* parent);

  Text text(int property) const override;
  void setText(int property, std::string_view value) override;
  std::unique_ptr<Control> makeClone(ControlRef ref) const override;
};

}  // namespace pixvane::toolkit
