/*
 * Builds the edit box as a QLineEdit subclass that raises KeyReleased for each key release that is
 * not an auto-repeat. It then wraps that widget in a control whose content property reads and
 * writes the line's text directly. Every other property is passed to WidgetControl.
 */
#include "toolkit/controls/edit_control.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "toolkit/controls/properties.h"
#include "toolkit/runtime/events.h"
#include "toolkit/runtime/key_codes.h"
#include "toolkit/runtime/qt_values.h"

namespace pixvane::toolkit {
namespace {

class EditBoxWidget : public QLineEdit {
 public:
  EditBoxWidget(ControlRef ref, const QString& content, QWidget* parent)
      : QLineEdit(content, parent), ref_(ref) {}

 protected:
  void keyReleaseEvent(QKeyEvent* event) override {
    // Qt's own handling runs first; auto-repeated releases are dropped, so holding a key raises
    // one event, on the final release.
    QLineEdit::keyReleaseEvent(event);
    if (event->isAutoRepeat()) return;
    raiseEvent(keyEvent(EventKind::KeyReleased, ref_, *event), this);
  }

 private:
  ControlRef ref_;
};

// Unchecked cast: it holds only for widgets made by EditControl's constructor.
QLineEdit& lineEdit(QWidget* widget) { return *static_cast<QLineEdit*>(widget); }

}  // namespace

EditControl::EditControl(std::string name, ControlRef ref, const QString& content, QWidget* parent)
    : WidgetControl(ControlKind::EditBox, std::move(name), ref,
                    new EditBoxWidget(ref, content, parent)) {}

Text EditControl::text(int property) const {
  if (property != prop::kEditContent) return WidgetControl::text(property);
  // Reads the live widget text each time; the control keeps no copy.
  return textFromQt(lineEdit(widget()).text());
}

void EditControl::setText(int property, std::string_view value) {
  if (property != prop::kEditContent) {
    WidgetControl::setText(property, value);
    return;
  }
  lineEdit(widget()).setText(qtString(value));
}

std::unique_ptr<Control> EditControl::makeClone(ControlRef ref) const {
  // The clone starts with the current text under the same parent widget; copyCommonTo is then
  // applied to the clone.
  auto clone =
      std::make_unique<EditControl>(name(), ref, lineEdit(widget()).text(), parentWidget());
  copyCommonTo(*clone);
  return clone;
}

}  // namespace pixvane::toolkit
