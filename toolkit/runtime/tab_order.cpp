/*
 * Applies a layout's Tab order to the loaded main window. Each named control's widget gains Tab
 * focus and every other widget below the window loses it. The stops are then chained in the given
 * order, and the first one takes the focus.
 */
#include "toolkit/runtime/tab_order.h"

#include <QWidget>
#include <algorithm>

#include "toolkit/controls/registry.h"

namespace pixvane::toolkit {
namespace {

// Recurses through the whole control tree below the window, children of stops included. Only the
// Tab bit is cleared, so click focus stays as it was.
void leaveOutOfTab(const Control& control, const std::vector<QWidget*>& stops) {
  for (const Control* child : control.children()) {
    QWidget* widget = child->widget();
    if (widget && std::find(stops.begin(), stops.end(), widget) == stops.end()) {
      widget->setFocusPolicy(static_cast<Qt::FocusPolicy>(widget->focusPolicy() & ~Qt::TabFocus));
    }
    leaveOutOfTab(*child, stops);
  }
}

}  // namespace

void applyTabOrder(const std::vector<std::string>& names) {
  const Control* window = registry().mainWindow();
  if (names.empty() || !window) return;
  std::vector<QWidget*> stops;
  for (const std::string& name : names) {
    const Control* control = registry().find(registry().findByName(name));
    // A name that finds no control, or a control without a widget, is left out of the stops.
    if (QWidget* widget = control ? control->widget() : nullptr) {
      widget->setFocusPolicy(static_cast<Qt::FocusPolicy>(widget->focusPolicy() | Qt::TabFocus));
      stops.push_back(widget);
    }
  }
  if (stops.empty()) return;
  leaveOutOfTab(*window, stops);
  // Chains neighbours: for stops A, B and C it puts A before B, then B before C.
  for (std::size_t i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1], stops[i]);
  stops.front()->setFocus(Qt::OtherFocusReason);
}

}  // namespace pixvane::toolkit
