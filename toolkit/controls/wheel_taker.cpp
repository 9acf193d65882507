/*
 * An application-wide event filter sends each wheel event to the focused widget of the same window
 * when that widget is a WheelTaker that takes turns now. WheelTaker subclasses turn what they
 * receive into WheelScrolled, counted in whole notches.
 */
#include "toolkit/controls/wheel_taker.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

#include "toolkit/runtime/events.h"

namespace pixvane::toolkit {
namespace {

// Qt's angle delta gives 120 for one standard wheel notch.
constexpr int kDeltaPerNotch = 120;

class WheelToFocus : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel) return false;
    auto* target = qobject_cast<QWidget*>(watched);
    QWidget* focus = target ? target->window()->focusWidget() : nullptr;
    const auto* taker = dynamic_cast<const WheelTaker*>(focus);
    // An event already aimed at the focus passes on unchanged, so the copy sent below is not
    // caught again.
    if (!taker || focus == target || !taker->takesWheel()) return false;
    const auto& wheel = static_cast<const QWheelEvent&>(*event);
    // The position is mapped into the focus widget's coordinates; the deltas, buttons and phase
    // are kept as they were.
    QWheelEvent routed(focus->mapFromGlobal(wheel.globalPosition()), wheel.globalPosition(),
                       wheel.pixelDelta(), wheel.angleDelta(), wheel.buttons(), wheel.modifiers(),
                       wheel.phase(), wheel.inverted(), wheel.source());
    QCoreApplication::sendEvent(focus, &routed);
    return true;
  }
};

}  // namespace

void WheelTaker::raiseWheelScrolled(ControlRef source, QWheelEvent& wheel, QWidget* deliverer) {
  wheel.accept();
  raiseEvent({.kind = EventKind::WheelScrolled,
              .source = source,
              .wheelNotches = wheel.angleDelta().y() / kDeltaPerNotch},
             deliverer);
}

void routeWheelToFocus() {
  auto* filter = new WheelToFocus;
  // Parented to the application object, the filter is deleted with it.
  filter->setParent(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace pixvane::toolkit
