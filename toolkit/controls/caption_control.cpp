/*
 * Makes the widget for Label and Button controls. A Button gets a QPushButton subclass whose
 * clicks raise Clicked with the control's ref; any other kind gets a QLabel. The caption is read
 * back from whichever widget was made, so a clone is rebuilt as the same kind with the same text.
 */
#include "toolkit/controls/caption_control.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "toolkit/runtime/events.h"

namespace pixvane::toolkit {
namespace {

// Enter presses a button as Space does, on its press as a dialog's buttons
// do; a held key presses once.
class ButtonWidget : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter with Ctrl, Shift or Alt takes the default path; the keypad flag is masked out so
    // keypad Enter counts as a plain Enter.
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
      QPushButton::keyPressEvent(event);
      return;
    }
    event->accept();
    // Accepting keeps the key from reaching parent widgets; an auto-repeat is swallowed without a
    // click.
    if (!event->isAutoRepeat()) click();
  }
};

QWidget* makeCaptionWidget(ControlKind kind, ControlRef ref, const QString& caption,
                           QWidget* parent) {
  if (kind == ControlKind::Button) {
    auto* button = new ButtonWidget(caption, parent);
    // The button is the context object, so the connection ends when the button is destroyed.
    QObject::connect(button, &QPushButton::clicked, button, [ref, button] {
      raiseEvent({EventKind::Clicked, ref}, button);
    });
    return button;
  }
  return new QLabel(caption, parent);
}

}  // namespace

CaptionControl::CaptionControl(ControlKind kind, std::string name, ControlRef ref,
                               const QString& caption, QWidget* parent)
    : WidgetControl(kind, std::move(name), ref, makeCaptionWidget(kind, ref, caption, parent)) {}

std::unique_ptr<Control> CaptionControl::makeClone(ControlRef ref) const {
  auto clone = std::make_unique<CaptionControl>(kind(), name(), ref, caption(), parentWidget());
  copyCommonTo(*clone);
  return clone;
}

QString CaptionControl::caption() const {
  if (const auto* button = qobject_cast<const QPushButton*>(widget())) return button->text();
  // makeCaptionWidget makes only these two widget types, so anything that is not a button is a
  // label.
  return static_cast<const QLabel*>(widget())->text();
}

}  // namespace pixvane::toolkit
