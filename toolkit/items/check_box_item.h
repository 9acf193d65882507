#pragma once
// A check box: caption, background colour and checked state (1 or 0). A
// click, or Space while it has the focus, toggles it and then raises
// Clicked; a right-button release raises RightReleased. Window thread only.

#include "toolkit/items/item_control.h"

namespace pixvane::toolkit {

class CheckBoxItem : public ItemControl {
 public:
  CheckBoxItem(std::string name, ControlRef ref, Text caption);

  std::int64_t number(int property) const override;
  void setNumber(int property, std::int64_t value) override;
  Text text(int property) const override;
  void setText(int property, std::string_view value) override;
  std::unique_ptr<Control> makeClone(ControlRef ref) const override;

  void paint(QPainter& painter, const QWidget& host) const override;
  void leftPressed() override;
  void leftReleased(bool overItem) override;
  void rightReleased() override;
  bool takesFocus() const override { return true; }
  bool takeKey(const QKeyEvent& key) override;

  QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
  QString accessibleName() const override;
  bool checkable() const override { return true; }
  bool checked() const override { return checked_; }
  void activate() override;

 private:
  void setChecked(bool checked);

  Text caption_;  // code page 936, converted only when drawn or read out
  std::int64_t backColour_;
  bool checked_ = false;
  bool down_ = false;  // the left button went down on it and is still down
};

}  // namespace pixvane::toolkit
