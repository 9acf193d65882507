#include "toolkit/controls/scroll_control.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include "toolkit/controls/properties.h"
#include "toolkit/runtime/events.h"
#include "toolkit/runtime/qt_values.h"

namespace pixvane::toolkit {
namespace {

constexpr int kDeltaPerNotch = 120;

class ScrollBarWidget : public QScrollBar {
 public:
  ScrollBarWidget(ControlRef ref, QWidget* parent) : QScrollBar(Qt::Vertical, parent), ref_(ref) {
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QScrollBar::valueChanged, this, [this] {
      raiseEvent({EventKind::PositionChanged, ref_}, this);
    });
  }

 protected:
  // The handler scrolls, not the bar.
  void wheelEvent(QWheelEvent* event) override {
    event->accept();
    raiseEvent({.kind = EventKind::WheelScrolled,
                .source = ref_,
                .wheelNotches = event->angleDelta().y() / kDeltaPerNotch},
               this);
  }

 private:
  ControlRef ref_;
};

// The wheel goes to the window under the pointer in Qt; a focused scroll bar
// of ours takes the turns made anywhere in its window instead, as the wheel
// follows the focus where the program was designed.
class WheelToFocus : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel) return false;
    auto* target = qobject_cast<QWidget*>(watched);
    auto* bar = target ? dynamic_cast<ScrollBarWidget*>(target->window()->focusWidget()) : nullptr;
    if (!bar || bar == target || !bar->isEnabled()) return false;
    const auto& wheel = static_cast<const QWheelEvent&>(*event);
    QWheelEvent routed(bar->mapFromGlobal(wheel.globalPosition()), wheel.globalPosition(),
                       wheel.pixelDelta(), wheel.angleDelta(), wheel.buttons(), wheel.modifiers(),
                       wheel.phase(), wheel.inverted(), wheel.source());
    QCoreApplication::sendEvent(bar, &routed);
    return true;
  }
};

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
  const QSignalBlocker fromCode(bar);
  const int number = toPixels(value);
  switch (property) {
    case prop::kScrollMinimum:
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
      WidgetControl::setNumber(property, value);
  }
}

std::unique_ptr<Control> ScrollControl::makeClone(ControlRef ref) const {
  auto clone = std::make_unique<ScrollControl>(name(), ref, parentWidget());
  copyCommonTo(*clone);
  const QScrollBar& source = scrollBar(widget());
  QScrollBar& target = scrollBar(clone->widget());
  const QSignalBlocker fromCode(target);
  target.setRange(source.minimum(), source.maximum());
  target.setPageStep(source.pageStep());
  target.setSingleStep(source.singleStep());
  target.setValue(source.value());
  return clone;
}

void routeWheelToFocusedScrollBar() {
  auto* filter = new WheelToFocus;
  filter->setParent(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace pixvane::toolkit
