#pragma once
// Menus as data: a top menu item (never shown as a menu bar) holding items
// and separators. popupMenu builds a menu from them each time. A menu item's
// property 3 is its visibility; 6 disables it. Window thread only.

#include <QString>

#include "toolkit/controls/control.h"

namespace pixvane::toolkit {

class MenuControl : public Control {
 public:
  // `kind` is Menu, MenuItem or MenuSeparator.
  MenuControl(ControlKind kind, std::string name, ControlRef ref, QString caption, bool visible,
              bool enabled);

  std::int64_t number(int property) const override;
  void setNumber(int property, std::int64_t value) override;
  std::unique_ptr<Control> makeClone(ControlRef) const override { return nullptr; }
  void moveInto(Control&) override {}
  void placeUnder(Control&) override {}

  const QString& caption() const { return caption_; }
  bool visible() const { return visible_; }
  bool enabled() const { return enabled_; }

 private:
  QString caption_;
  bool visible_;
  bool enabled_;
};

}  // namespace pixvane::toolkit
