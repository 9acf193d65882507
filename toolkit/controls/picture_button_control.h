#pragma once
// A button drawn by pictures (normal, pointer resting, pressed; GIF bytes).
// Once its transparent colour (property 14) is set, the pixels of that
// colour, and the pixels the picture leaves fully transparent, are cut out of
// the button: they neither show nor take clicks, which reach whatever lies
// below. Raises Clicked and RightReleased. Window thread only.

#include <QImage>
#include <array>
#include <optional>
#include <vector>

#include "toolkit/controls/widget_control.h"

namespace pixvane::toolkit {

class PictureButtonControl : public WidgetControl {
 public:
  PictureButtonControl(std::string name, ControlRef ref, const std::vector<Bytes>& pictures,
                       QWidget* parent);

  std::int64_t number(int property) const override;  // 14 reads -1 until set
  void setNumber(int property, std::int64_t value) override;
  std::unique_ptr<Control> makeClone(ControlRef ref) const override;

 private:
  PictureButtonControl(std::string name, ControlRef ref, QWidget* widget);
  void cutOut();

  std::optional<std::int64_t> transparentColour_;
};

}  // namespace pixvane::toolkit
