/*
 * Base for controls shown by a QWidget. It tags the widget with the control's id so that controlOf
 * can map a widget back to its control. It serves left, top, width, height, visibility and the
 * disabled state from the widget itself, and it disposes of the widget when the control goes.
 * Subclasses handle their own properties first and pass the rest to number and setNumber here.
 * widget_ is a QPointer, so it reads null once Qt has deleted the widget.
 */
#include "toolkit/controls/widget_control.h"

#include "toolkit/controls/properties.h"
#include "toolkit/runtime/events.h"
#include "toolkit/runtime/qt_values.h"

namespace pixvane::toolkit {
namespace {

constexpr const char* kControlProperty = "pixvaneControl";

}  // namespace

WidgetControl::WidgetControl(ControlKind kind, std::string name, ControlRef ref, QWidget* widget)
    : Control(kind, std::move(name), ref), widget_(widget) {
  // The id is stored as a dynamic Qt property on the widget.
  widget->setProperty(kControlProperty, QVariant::fromValue(ref.id));
}

ControlRef WidgetControl::controlOf(const QWidget& widget) {
  // An untagged widget gives an invalid QVariant, and value then yields a default-constructed id.
  return ControlRef{widget.property(kControlProperty).value<std::uint32_t>()};
}

WidgetControl::~WidgetControl() { disposeWidget(widget_); }

std::int64_t WidgetControl::number(int property) const {
  const QRect geometry = widget_->geometry();
  switch (property) {
    case prop::kLeft:
      return geometry.left();
    case prop::kTop:
      return geometry.top();
    case prop::kWidth:
      return geometry.width();
    case prop::kHeight:
      return geometry.height();
    case prop::kVisible:
      // isHidden reflects only the widget's own flag, so the child of a hidden parent still reads
      // 1.
      return widget_->isHidden() ? 0 : 1;
    // The control's own state, whatever its parent's is.
    case prop::kDisabled:
      return widget_->testAttribute(Qt::WA_ForceDisabled) ? 1 : 0;
    default:
      reportMissingProperty(property);
      return 0;
  }
}

void WidgetControl::setNumber(int property, std::int64_t value) {
  const int pixels = toPixels(value);
  const QRect geometry = widget_->geometry();
  switch (property) {
    case prop::kLeft:
      widget_->move(pixels, geometry.top());
      break;
    case prop::kTop:
      widget_->move(geometry.left(), pixels);
      break;
    case prop::kWidth:
      // Negative sizes become 0: a width of -5 gives 0.
      widget_->resize(std::max(pixels, 0), geometry.height());
      break;
    case prop::kHeight:
      widget_->resize(geometry.width(), std::max(pixels, 0));
      break;
    case prop::kVisible:
      widget_->setVisible(value != 0);
      break;
    case prop::kDisabled:
      // 0 enables the widget and any other value disables it.
      widget_->setEnabled(value == 0);
      break;
    default:
      reportMissingProperty(property);
      break;
  }
}

void WidgetControl::moveInto(Control& container) {
  QWidget* target = container.containerWidget();
  // Moving a widget into itself or into one of its descendants would make a cycle in the widget
  // tree, so such moves are ignored.
  if (!target || target == widget_ || widget_->isAncestorOf(target)) return;
  const QPoint place = widget_->pos();
  const bool shown = !widget_->isHidden();
  // Qt hides a widget whose parent changes, so its place and shown state are saved beforehand and
  // restored afterwards.
  widget_->setParent(target);
  widget_->move(place);
  widget_->setVisible(shown);
}

void WidgetControl::placeUnder(Control& above) {
  if (QWidget* sibling = above.widget(); sibling && sibling->parentWidget() == parentWidget()) {
    // stackUnder acts only among siblings, hence the check for a shared parent.
    widget_->stackUnder(sibling);
  }
}

void WidgetControl::copyCommonTo(WidgetControl& clone) const {
  clone.widget_->setGeometry(widget_->geometry());
  // This reads the control's own flag, so a control disabled only through its parent is cloned as
  // enabled.
  clone.widget_->setEnabled(!widget_->testAttribute(Qt::WA_ForceDisabled));
  clone.widget_->setVisible(!widget_->isHidden());
}

QWidget* WidgetControl::parentWidget() const { return widget_->parentWidget(); }

}  // namespace pixvane::toolkit
