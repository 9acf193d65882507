/*
 * Shows a vertical QScrollBar as a control whose five scroll properties map straight onto the
 * bar's minimum, maximum, page step, single step and value. Reads go to the bar. setNumber and
 * makeClone block the bar's signals while they write, so valueChanged, and with it
 * PositionChanged, comes only from the user. Wheel turns on the bar raise WheelScrolled through
 * WheelTaker and do not move it.
 */
#include "toolkit/controls/scroll_control.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include "toolkit/controls/properties.h"
#include "toolkit/controls/wheel_taker.h"
#include "toolkit/runtime/events.h"
#include "toolkit/runtime/qt_values.h"

namespace pixvane::toolkit {
namespace {

class ScrollBarWidget : public QScrollBar, public WheelTaker {
 public:
  ScrollBarWidget(ControlRef ref, QWidget* parent) : QScrollBar(Qt::Vertical, parent), ref_(ref) {
    // Strong focus lets a click or Tab give the bar the focus, which is what lets routed wheel
    // turns reach it.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QScrollBar::valueChanged, this, [this] {
      raiseEvent({EventKind::PositionChanged, ref_}, this);
    });
  }

  // A disabled bar takes no routed turns, so they stay with the widget under the pointer.
  bool takesWheel() const override { return isEnabled(); }

 protected:
  // The handler scrolls, not the bar.
  void wheelEvent(QWheelEvent* event) override { raiseWheelScrolled(ref_, *event, this); }

 private:
  ControlRef ref_;
};

// The cast holds because each ScrollControl is built with a ScrollBarWidget.
QScrollBar& scrollBar(QWidget* widget) { return *static_cast<QScrollBar*>(widget); }

}  // namespace

ScrollControl::ScrollControl(std::string name, ControlRef ref, QWidget* parent)
    : WidgetControl(ControlKind::VScrollBar, std::move(name), ref,
                    new ScrollBarWidget(ref, parent)) {}

std::int64_t ScrollControl::number(int property) const {
  const QScrollBar& bar = scrollBar(widget());
  switch (property) {
    case prop::kScrollMinimum:
      return bar.minimum();
    case prop::kScrollMaximum:
      return bar.maximum();
    case prop::kScrollPageStep:
      return bar.pageStep();
    case prop::kScrollLineStep:
      return bar.singleStep();
    case prop::kScrollPosition:
      return bar.value();
    default:
      return WidgetControl::number(property);
  }
}

void ScrollControl::setNumber(int property, std::int64_t value) {
  QScrollBar& bar = scrollBar(widget());
  // Setters that clamp also move the value: at position 80, setting the maximum to 50 moves the
  // value to 50, and while the blocker lasts this raises no PositionChanged.
  const QSignalBlocker fromCode(bar);
  const int number = toPixels(value);
  switch (property) {
    case prop::kScrollMinimum:
      // Qt keeps the range ordered: with range 0..10, a minimum of 20 gives 20..20.
      bar.setMinimum(number);
      break;
    case prop::kScrollMaximum:
      bar.setMaximum(number);
      break;
    case prop::kScrollPageStep:
      bar.setPageStep(number);
      break;
    case prop::kScrollLineStep:
      bar.setSingleStep(number);
      break;
    case prop::kScrollPosition:
      bar.setValue(number);
      break;
    default:
      // Position, size, visibility and disabled state are left to the base class.
      WidgetControl::setNumber(property, value);
  }
}

std::unique_ptr<Control> ScrollControl::makeClone(ControlRef ref) const {
  auto clone = std::make_unique<ScrollControl>(name(), ref, parentWidget());
  copyCommonTo(*clone);
  const QScrollBar& source = scrollBar(widget());
  QScrollBar& target = scrollBar(clone->widget());
  const QSignalBlocker fromCode(target);
  // The range is set before the value; otherwise a position of 500 would be clamped to the new
  // bar's default range.
  target.setRange(source.minimum(), source.maximum());
  target.setPageStep(source.pageStep());
  target.setSingleStep(source.singleStep());
  target.setValue(source.value());
  return clone;
}

}  // namespace pixvane::toolkit
