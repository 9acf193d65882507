#pragma once
// Controls that show a caption and nothing else: transparent labels and push
// buttons (which raise Clicked). Window thread only.

#include "toolkit/controls/widget_control.h"

namespace pixvane::toolkit {

class CaptionControl : public WidgetControl {
 public:
  // `kind` is Label or Button.
  CaptionControl(ControlKind kind, std::string name, ControlRef ref, const QString& caption,
                 QWidget* parent);

  std::unique_ptr<Control> makeClone(ControlRef ref) const override;

 private:
  QString caption() const;
};

}  // namespace pixvane::toolkit
