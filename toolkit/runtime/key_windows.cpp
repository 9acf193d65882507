#include "toolkit/runtime/key_windows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <map>

namespace pixvane::toolkit {
namespace {

class KeysInTheirWindow : public QObject {
 protected:
  // Sees every delivery, a key's way up to its parents included: the first
  // one of a release settles it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool press = event->type() == QEvent::KeyPress;
    if (!press && event->type() != QEvent::KeyRelease) return false;
    const auto* widget = qobject_cast<const QWidget*>(watched);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (!widget || key.isAutoRepeat()) return false;
    if (press) {
      pressedIn_[key.key()] = widget->window();
      return false;
    }
    const auto pressed = pressedIn_.find(key.key());
    if (pressed == pressedIn_.end()) return false;
    // A window that has gone since (a closed message box) is another one.
    const bool elsewhere = pressed->second.data() != widget->window();
    pressedIn_.erase(pressed);
    return elsewhere;
  }

 private:
  std::map<int, QPointer<const QWidget>> pressedIn_;  // Qt key: the window it went down in
};

}  // namespace

void keepKeysInTheirWindow() {
  auto* filter = new KeysInTheirWindow;
  filter->setParent(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace pixvane::toolkit
