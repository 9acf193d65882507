/*
 * Menu entries keep their caption, visibility and enabled state as plain fields. number and
 * setNumber expose only visibility and the disabled flag, and any other property goes to
 * reportMissingProperty.
 */
#include "toolkit/controls/menu_control.h"

#include "toolkit/controls/properties.h"

namespace pixvane::toolkit {

MenuControl::MenuControl(ControlKind kind, std::string name, ControlRef ref, QString caption,
                         bool visible, bool enabled)
    : Control(kind, std::move(name), ref),
      caption_(std::move(caption)),
      visible_(visible),
      enabled_(enabled) {}

std::int64_t MenuControl::number(int property) const {
  switch (property) {
    case prop::kMenuItemVisible:
      return visible_ ? 1 : 0;
    case prop::kDisabled:
      // Stored as enabled but exposed as disabled, so enabled_ true reads 0.
      return enabled_ ? 0 : 1;
    default:
      reportMissingProperty(property);
      return 0;
  }
}

void MenuControl::setNumber(int property, std::int64_t value) {
  switch (property) {
    case prop::kMenuItemVisible:
      // Any non-zero value shows the item; for kDisabled only 0 enables it.
      visible_ = value != 0;
      break;
    case prop::kDisabled:
      enabled_ = value == 0;
      break;
    default:
      reportMissingProperty(property);
      break;
  }
}

}  // namespace pixvane::toolkit
