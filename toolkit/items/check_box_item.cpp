/*
 * Serves a check box's caption, background colour and checked state as properties, passing the
 * rest to ItemControl, and draws it with the host widget's style. The layer's mouse calls set and
 * clear the pressed look. A release over the item, Space, or the accessible toggle all end in
 * activate, which flips the state through setChecked and then raises Clicked. setChecked repaints
 * and, while assistive technology listens and the item is in a layer, reports a checked-state
 * change.
 */
#include "toolkit/items/check_box_item.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include "toolkit/controls/properties.h"
#include "toolkit/items/canvas_item.h"
#include "toolkit/items/item_accessible.h"
#include "toolkit/items/item_layer.h"
#include "toolkit/runtime/events.h"
#include "toolkit/runtime/qt_values.h"

namespace pixvane::toolkit {

CheckBoxItem::CheckBoxItem(std::string name, ControlRef ref, Text caption)
    : ItemControl(ControlKind::CheckBox, std::move(name), ref),
      caption_(std::move(caption)),
      backColour_(kButtonFace) {}

std::int64_t CheckBoxItem::number(int property) const {
  switch (property) {
    case prop::kCheckBackColour:
      return backColour_;
    case prop::kCheckChecked:
      // Read back as 1 or 0, while setNumber takes any non-zero value as checked: writing 5 reads
      // back 1.
      return checked_ ? 1 : 0;
    default:
      return ItemControl::number(property);
  }
}

void CheckBoxItem::setNumber(int property, std::int64_t value) {
  switch (property) {
    case prop::kCheckBackColour:
      backColour_ = value;
      repaint();
      break;
    case prop::kCheckChecked:
      setChecked(value != 0);
      break;
    default:
      ItemControl::setNumber(property, value);
  }
}

Text CheckBoxItem::text(int property) const {
  return property == prop::kCheckCaption ? caption_ : ItemControl::text(property);
}

void CheckBoxItem::setText(int property, std::string_view value) {
  if (property != prop::kCheckCaption) {
    ItemControl::setText(property, value);
    return;
  }
  // An unchanged caption neither repaints nor reports a name change.
  if (caption_ == value) return;
  caption_.assign(value);
  repaint();
  notifyAccessible(QAccessible::NameChanged);
}

std::unique_ptr<Control> CheckBoxItem::makeClone(ControlRef ref) const {
  auto clone = std::make_unique<CheckBoxItem>(name(), ref, caption_);
  // The clone has its own ref and is put in no layer here; copyCommonTo copies only rect,
  // visibility and enabled state.
  copyCommonTo(*clone);
  clone->backColour_ = backColour_;
  clone->checked_ = checked_;
  return clone;
}

void CheckBoxItem::paint(QPainter& painter, const QWidget& host) const {
  painter.fillRect(rect(), qtColour(backColour_));
  QStyleOptionButton option;
  option.initFrom(&host);
  option.rect = rect();
  option.text = qtString(caption_);
  // initFrom takes the host's focus and hover, which belong to the host and not to this item;
  // without clearing them, every item would look focused at once.
  option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
  option.state |= checked_ ? QStyle::State_On : QStyle::State_Off;
  if (down_) option.state |= QStyle::State_Sunken;
  if (!enabled()) option.state &= ~QStyle::State_Enabled;
  host.style()->drawControl(QStyle::CE_CheckBox, &option, &painter, &host);
}

void CheckBoxItem::leftPressed() {
  down_ = true;
  repaint();
}

void CheckBoxItem::leftReleased(bool overItem) {
  down_ = false;
  repaint();
  // A release off the item only clears the pressed look.
  if (overItem) activate();
}

void CheckBoxItem::rightReleased() {
  raiseEvent({EventKind::RightReleased, ref()}, &layer()->host());
}

// Space ticks once on its press, however long it is held.
bool CheckBoxItem::takeKey(const QKeyEvent& key) {
  if (key.key() != Qt::Key_Space || key.modifiers() != Qt::NoModifier) return false;
  // Repeats still return true, so a held Space raises no KeyPressed.
  if (!key.isAutoRepeat()) activate();
  return true;
}

QString CheckBoxItem::accessibleName() const { return qtString(caption_); }

void CheckBoxItem::activate() {
  setChecked(!checked_);
  // The state flips before Clicked is raised, so a handler reads the new state.
  raiseEvent({EventKind::Clicked, ref()}, layer() ? &layer()->host() : nullptr);
}

void CheckBoxItem::setChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  repaint();
  if (!assistiveTechnologyListens() || !layer()) return;
  QAccessible::State change;
  change.checked = true;
  QAccessibleStateChangeEvent event(accessible(), change);
  tellAssistiveTechnology(event);
}

}  // namespace pixvane::toolkit
