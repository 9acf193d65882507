/*
 * Wraps a QComboBox. The selected-index property maps to currentIndex, and other properties go to
 * WidgetControl. Each entry keeps its item data as a 64-bit QVariant. Out-of-range indexes are
 * tolerated: setting one selects nothing, and reading gives -1 or empty text.
 */
#include "toolkit/controls/combo_control.h"

#include <QComboBox>

#include "toolkit/controls/properties.h"
#include "toolkit/runtime/qt_values.h"

namespace pixvane::toolkit {
namespace {

// The cast holds because the constructor, and so every clone, makes a QComboBox.
QComboBox& combo(QWidget* widget) { return *static_cast<QComboBox*>(widget); }

}  // namespace

ComboControl::ComboControl(std::string name, ControlRef ref, QWidget* parent)
    : WidgetControl(ControlKind::ComboBox, std::move(name), ref, new QComboBox(parent)) {}

std::int64_t ComboControl::number(int property) const {
  if (property == prop::kComboSelected) return combo(widget()).currentIndex();
  return WidgetControl::number(property);
}

void ComboControl::setNumber(int property, std::int64_t value) {
  if (property != prop::kComboSelected) {
    WidgetControl::setNumber(property, value);
    return;
  }
  // An index past the entries selects nothing.
  const bool valid = value >= 0 && value < count();
  // For example, 5 with three entries, or -2, sets -1 and clears the selection.
  combo(widget()).setCurrentIndex(valid ? static_cast<int>(value) : -1);
}

std::unique_ptr<Control> ComboControl::makeClone(ControlRef ref) const {
  auto clone = std::make_unique<ComboControl>(name(), ref, parentWidget());
  copyCommonTo(*clone);
  QComboBox& target = combo(clone->widget());
  const QComboBox& source = combo(widget());
  // Entries are copied first and the selection after. Adding to an empty QComboBox selects the
  // first entry, so setting the index last carries the source's index over, -1 included.
  for (int index = 0; index < source.count(); ++index) {
    target.addItem(source.itemText(index), source.itemData(index));
  }
  target.setCurrentIndex(source.currentIndex());
  return clone;
}

void ComboControl::clear() { combo(widget()).clear(); }

// Adding keeps the selection as it was: Qt would select the first entry.
void ComboControl::add(std::string_view text, std::int64_t itemData) {
  QComboBox& box = combo(widget());
  const int selected = box.currentIndex();
  box.addItem(qtString(text), QVariant::fromValue<qint64>(itemData));
  box.setCurrentIndex(selected);
}

int ComboControl::count() const { return combo(widget()).count(); }

std::int64_t ComboControl::itemData(int index) const {
  if (index < 0 || index >= count()) return -1;
  // The data was stored as qint64, so toLongLong returns exactly the value given to add.
  return combo(widget()).itemData(index).toLongLong();
}

Text ComboControl::itemText(int index) const {
  if (index < 0 || index >= count()) return {};
  return textFromQt(combo(widget()).itemText(index));
}

}  // namespace pixvane::toolkit
