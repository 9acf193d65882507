#pragma once
// A drop-down list without typing, unsorted: entries of a text and an item
// data in the order added; property 19 is the selected index (-1 = none).
// Window thread only.

#include "toolkit/controls/widget_control.h"

namespace pixvane::toolkit {

class ComboControl : public WidgetControl {
 public:
  ComboControl(std::string name, ControlRef ref, QWidget* parent);

  std::int64_t number(int property) const override;
  void setNumber(int property, std::int64_t value) override;
  std::unique_ptr<Control> makeClone(ControlRef ref) const override;

  void clear();
  void add(std::string_view text, std::int64_t itemData);
  int count() const;
  std::int64_t itemData(int index) const;  // -1 for an index not valid
  Text itemText(int index) const;          // empty for an index not valid
};

}  // namespace pixvane::toolkit
