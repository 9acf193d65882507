/*
 * Implements the test seam by driving the real widgets. Mouse, key and wheel events are built and
 * sent straight to the widget that a pointer or the keyboard would reach. Results are read back
 * from widget state and from Qt's accessibility interfaces. A dialog is answered by a timer that
 * polls while the code under test runs its modal loop, and meanwhile the installed Responder is
 * set aside so the real dialog shows. The recorded announcements and the listener are cleared when
 * the window is unloaded.
 */
#include "toolkit/testing.h"

#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <optional>
#include <utility>

#include "toolkit/controls/menu_control.h"
#include "toolkit/controls/progress_control.h"
#include "toolkit/controls/registry.h"
#include "toolkit/controls/widget_control.h"
#include "toolkit/items/canvas_item.h"
#include "toolkit/items/item_accessible.h"
#include "toolkit/items/item_layer.h"
#include "toolkit/pictures/background_decoder.h"
#include "toolkit/runtime/key_codes.h"
#include "toolkit/runtime/main_window.h"
#include "toolkit/runtime/qt_values.h"
#include "toolkit/runtime/seam.h"

namespace pixvane::toolkit::testing {
namespace {

// How often showAndAnswer looks for an open modal dialog while open() runs.
constexpr int kDialogPollMilliseconds = 10;

// Where a pointer at a point lands: the topmost widget there, masks and
// stacking counted, and the point in its coordinates.
struct Landing {
  QPointer<QWidget> receiver;
  QPoint point;
};

// childAt gives the topmost visible child at the point, or none, in which case the container
// itself receives. mapFrom then turns the point into the receiver's coordinates.
Landing landingIn(QWidget& container, QPoint point) {
  QWidget* child = container.childAt(point);
  QWidget* receiver = child ? child : &container;
  return {receiver, receiver->mapFrom(&container, point)};
}

// The control's centre, found from its container down as a real pointer
// would (a light item's container hit-tests it). Nothing inside a hidden
// container can be reached.
std::optional<Landing> landingAt(ControlRef control) {
  const Control* found = registry().find(control);
  if (!found) return std::nullopt;
  // An item has no widget of its own, so its rectangle's centre is hit-tested in the layer's host.
  if (const auto* item = dynamic_cast<const ItemControl*>(found)) {
    if (!item->layer() || !item->layer()->host().isVisible()) return std::nullopt;
    return landingIn(item->layer()->host(), item->rect().center());
  }
  QWidget* widget = found->widget();
  if (!widget) return std::nullopt;
  QWidget* parent = widget->parentWidget();
  // A top-level widget receives the event itself, at its own centre.
  if (!parent) return Landing{widget, widget->rect().center()};
  if (!parent->isVisible()) return std::nullopt;
  // geometry() is in the parent's coordinates, so its centre is the point within the parent. A
  // widget stacked above the control at that point receives the event instead.
  return landingIn(*parent, widget->geometry().center());
}

void sendMouse(const Landing& landing, QEvent::Type type, Qt::MouseButton button) {
  if (!landing.receiver) return;
  const QPointF global = landing.receiver->mapToGlobal(QPointF(landing.point));
  const QPointF inWindow = landing.receiver->window()->mapFromGlobal(global);
  // A press holds the button down, and a release holds nothing, as after a real release.
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
  // The local, window and global positions are all filled in, so a handler that reads any of them
  // sees a consistent point.
  QMouseEvent event(type, QPointF(landing.point), inWindow, global, button, held, Qt::NoModifier);
  QApplication::sendEvent(landing.receiver, &event);
}

void pressAndRelease(ControlRef control, Qt::MouseButton button) {
  const auto landing = landingAt(control);
  if (!landing) return;
  sendMouse(*landing, QEvent::MouseButtonPress, button);
  // sendEvent delivers synchronously, so both events and their handlers have run before this
  // returns.
  sendMouse(*landing, QEvent::MouseButtonRelease, button);
}

QWidget* widgetOf(ControlRef control) {
  const Control* found = registry().find(control);
  return found ? found->widget() : nullptr;
}

// The text a key press types, as a keyboard without modifiers gives it.
QString typedBy(int qtKey) {
  // Key_A to Key_Z equal the ASCII uppercase letters, so lowering the case gives the letter typed.
  // Digits and space map to their own ASCII characters.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return QChar(qtKey).toLower();
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || qtKey == Qt::Key_Space) return QChar(qtKey);
  // Both Return and Enter type a carriage return.
  if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) return QStringLiteral("\r");
  return {};
}

void sendQtKey(QWidget* widget, QEvent::Type type, int qtKey, Qt::KeyboardModifiers modifiers,
               const QString& text) {
  if (!widget) return;
  QKeyEvent event(type, qtKey, modifiers, text);
  QApplication::sendEvent(widget, &event);
}

void sendKey(QWidget* widget, QEvent::Type type, Key virtualKey, KeyModifiers modifiers) {
  const int key = qtKeyFromVirtualKey(static_cast<int>(virtualKey));
  // With Control held the key carries no text, as with a real shortcut.
  sendQtKey(widget, type, key, qtModifiers(modifiers),
            modifiers.control ? QString() : typedBy(key));
}

// Where the keyboard's keys go: the focused widget of the open menu or
// dialog, else of the main window.
QWidget* keyboardTarget() {
  // An open popup menu comes first, then a modal dialog, then the main window.
  QWidget* window = QApplication::activePopupWidget();
  if (!window) window = QApplication::activeModalWidget();
  if (const Control* main = registry().mainWindow(); !window && main) window = main->widget();
  if (!window) return nullptr;
  QWidget* focus = window->focusWidget();
  // With nothing focused, the window itself receives the key.
  return focus ? focus : window;
}

std::vector<Announcement>& heard() {
  // Never freed, like the rest of the seam's state.
  static auto* announcements = new std::vector<Announcement>;
  return *announcements;
}

void hear(QAccessibleEvent& event) {
  const bool focus = event.type() == QAccessible::Focus;
  // Only focus events and changes of the checked state are recorded; every other accessibility
  // event is ignored.
  const bool checked = event.type() == QAccessible::StateChanged &&
                       static_cast<QAccessibleStateChangeEvent&>(event).changedStates().checked;
  QAccessibleInterface* about = focus || checked ? event.accessibleInterface() : nullptr;
  if (!about) return;
  // The name and the checked state are read when the event arrives, so each announcement keeps
  // what was true at that moment.
  heard().push_back({focus ? Announcement::Kind::Focus : Announcement::Kind::Checked,
                     about->text(QAccessible::Name).toStdString(), about->state().checked != 0});
}

// What assistive technology is told about the control: for a light item,
// the child that its container's interface lists for it.
QAccessibleInterface* accessibleOf(ControlRef control) {
  const Control* found = registry().find(control);
  if (!found) return nullptr;
  if (QWidget* widget = found->widget()) return QAccessible::queryAccessibleInterface(widget);
  const auto* item = dynamic_cast<const ItemControl*>(found);
  if (!item || !item->layer()) return nullptr;
  QAccessibleInterface* host = QAccessible::queryAccessibleInterface(&item->layer()->host());
  // Searches the host's children for the ItemAccessible whose item is this one. A host that has no
  // such child yields null.
  for (int index = 0; host && index < host->childCount(); ++index) {
    auto* child = dynamic_cast<ItemAccessible*>(host->child(index));
    if (child && &child->item() == item) return child;
  }
  return nullptr;
}

void collectNames(QAccessibleInterface* node, std::vector<std::string>& names) {
  // An invisible node is pruned together with all its children, so a hidden subtree contributes no
  // names.
  if (!node || node->state().invisible) return;
  const QString name = node->text(QAccessible::Name);
  if (!name.isEmpty()) names.push_back(name.toStdString());
  const int count = node->childCount();
  // Depth first, with each parent before its children, in the order the interfaces list them.
  for (int index = 0; index < count; ++index) collectNames(node->child(index), names);
}

ShownDialog describe(const QDialog& dialog) {
  ShownDialog shown;
  if (const auto* files = qobject_cast<const QFileDialog*>(&dialog)) {
    shown.folder = files->directory().absolutePath().toStdString();
  }
  for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
    // Hidden buttons are left out of both buttons and defaultButton.
    if (!button->isVisible()) continue;
    shown.buttons.push_back(button->text().toStdString());
    if (button->isDefault()) shown.defaultButton = shown.buttons.back();
  }
  if (const auto* box = qobject_cast<const QMessageBox*>(&dialog)) {
    shown.text = box->text().toStdString();
    shown.details = box->detailedText().toStdString();
    // When a box has several text edits, the last one found decides both flags. A box without one
    // leaves them as ShownDialog starts them.
    for (const QTextEdit* edit : box->findChildren<QTextEdit*>()) {
      shown.detailsOpen = edit->isVisible();
      const auto selecting = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
      // Selectable means read-only with both mouse and keyboard selection set.
      shown.detailsSelectable =
          edit->isReadOnly() && (edit->textInteractionFlags() & selecting) == selecting;
    }
  }
  return shown;
}

QPushButton* buttonCaptioned(const QDialog& dialog, const std::string& caption) {
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
    // An exact match on the text Qt holds for a visible button; the first match wins.
    if (button->isVisible() && button->text().toStdString() == caption) return button;
  }
  return nullptr;
}

// Shows what `open` opens, describes it and lets `answer` close it.
ShownDialog showAndAnswer(const std::function<void()>& open,
                          const std::function<void(QDialog& dialog)>& answer) {
  ShownDialog shown;
  QTimer poll;
  // The timer fires inside the modal loop that open() starts, since that loop processes timers.
  // Once a QDialog is active modal, the timer stops polling, records the dialog and then answers
  // it.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    poll.stop();
    shown = describe(*dialog);
    answer(*dialog);
  });
  poll.start(kDialogPollMilliseconds);
  // The responder is cleared while open() runs so that the real dialog shows, then restored.
  const Responder answers = std::exchange(installedResponder(), {});
  open();
  installedResponder() = answers;
  // If no dialog ever appeared, shown stays as it started, and the timer stops when poll goes out
  // of scope.
  return shown;
}

}  // namespace

void setResponder(Responder responder) { installedResponder() = std::move(responder); }

void setEndHandler(std::function<void(int exitCode)> handler) {
  installedEndHandler() = std::move(handler);
}

void unloadMainWindow() {
  unloadEverything();
  // Also drops the listener and what it heard, so the next window starts with no announcements.
  installedListener() = {};
  heard().clear();
}

void click(ControlRef control) { pressAndRelease(control, Qt::LeftButton); }

void pressLeft(ControlRef control) {
  // Sends only a press, so the button stays down until something releases it.
  if (const auto landing = landingAt(control)) {
    sendMouse(*landing, QEvent::MouseButtonPress, Qt::LeftButton);
  }
}

void releaseRight(ControlRef control) { pressAndRelease(control, Qt::RightButton); }

void releaseKey(ControlRef control, Key key, KeyModifiers modifiers) {
  sendKey(widgetOf(control), QEvent::KeyRelease, key, modifiers);
}

void pressKey(ControlRef control, Key key, KeyModifiers modifiers) {
  sendKey(widgetOf(control), QEvent::KeyPress, key, modifiers);
}

void pressKey(Key key, KeyModifiers modifiers) {
  sendKey(keyboardTarget(), QEvent::KeyPress, key, modifiers);
}

void releaseKey(Key key, KeyModifiers modifiers) {
  sendKey(keyboardTarget(), QEvent::KeyRelease, key, modifiers);
}

void tapKey(Key key, KeyModifiers modifiers) {
  pressKey(key, modifiers);
  releaseKey(key, modifiers);
}

// `text` is UTF-8, like every text of this seam.
void typeText(ControlRef control, std::string_view text) {
  QWidget* widget = widgetOf(control);
  for (const QChar letter : qtStringFromUtf8(text)) {
    const QChar upper = letter.toUpper();
    // Only ASCII letters, digits and space carry their key code, taken from the uppercase form.
    // For example, 'a' sends Key_A with the text "a", while 'é' is not below 0x80 and goes as
    // Key_unknown with its text.
    const bool keyed = upper.unicode() < 0x80 && (upper.isLetterOrNumber() || upper == u' ');
    const int key = keyed ? int{upper.unicode()} : int{Qt::Key_unknown};
    sendQtKey(widget, QEvent::KeyPress, key, Qt::NoModifier, letter);
    sendQtKey(widget, QEvent::KeyRelease, key, Qt::NoModifier, letter);
  }
}

void turnWheel(ControlRef control, int delta) {
  const auto landing = landingAt(control);
  if (!landing || !landing->receiver) return;
  const QPointF global = landing->receiver->mapToGlobal(QPointF(landing->point));
  // The angle delta is (0, delta); in Qt a positive value turns the wheel away from the user, and
  // 120 is one notch.
  QWheelEvent event(QPointF(landing->point), global, QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(landing->receiver, &event);
}

void dragScrollTo(ControlRef scrollBar, int position) {
  auto* bar = qobject_cast<QScrollBar*>(widgetOf(scrollBar));
  if (!bar || !bar->isEnabled()) return;
  // The slider is held down around the move, so the bar handles it as a drag rather than as a set
  // value.
  bar->setSliderDown(true);
  bar->setSliderPosition(position);
  bar->setSliderDown(false);
}

bool requestWindowClose() {
  const Control* window = registry().mainWindow();
  // close() goes through the window's close event, so the result depends on whether that handling
  // accepts the close.
  return window && window->widget()->close();
}

Geometry drawnPictureRect(ControlRef canvas) {
  const auto* found = registry().findAs<CanvasItem>(canvas);
  // An unknown canvas and a canvas with no drawn picture both give an empty rectangle.
  if (!found) return {0, 0, 0, 0};
  const DrawnPicture& picture = found->drawnPicture();
  if (picture.image.isNull()) return {0, 0, 0, 0};
  const QRect placement = picture.placement;
  return {placement.left(), placement.top(), placement.width(), placement.height()};
}

ControlRef parentOf(ControlRef control) {
  const Control* found = registry().find(control);
  return found && found->parent() ? found->parent()->ref() : ControlRef{};
}

// The accessible name; where a control has none (an edit box), its value.
std::string accessibleName(ControlRef control) {
  // A menu is answered from its caption, before any accessibility lookup.
  if (const auto* menu = registry().findAs<MenuControl>(control)) {
    return menu->caption().toStdString();
  }
  QAccessibleInterface* accessible = accessibleOf(control);
  if (!accessible) return {};
  QString name = accessible->text(QAccessible::Name);
  if (name.isEmpty()) name = accessible->text(QAccessible::Value);
  return name.toStdString();
}

bool accessibleChecked(ControlRef control) {
  QAccessibleInterface* accessible = accessibleOf(control);
  return accessible && accessible->state().checked;
}

bool accessibleFocused(ControlRef control) {
  QAccessibleInterface* accessible = accessibleOf(control);
  return accessible && accessible->state().focused;
}

void listenAsAssistiveTechnology() {
  heard().clear();
  installedListener() = hear;
}

std::vector<Announcement> announcements() { return heard(); }

std::vector<std::string> accessibleNamesInOrder() {
  std::vector<std::string> names;
  if (const Control* window = registry().mainWindow()) {
    collectNames(QAccessible::queryAccessibleInterface(window->widget()), names);
  }
  return names;
}

std::vector<std::string> tabOrder(ControlRef from) {
  std::vector<std::string> names;
  QWidget* const start = widgetOf(from);
  if (!start) return names;
  QWidget* widget = start;
  do {
    const Control* control = registry().find(WidgetControl::controlOf(*widget));
    // Only widgets with the Tab bit are listed. A widget without a control is passed over, but the
    // walk still follows the chain on from it.
    if (control && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
      names.push_back(control->name());
    }
    widget = widget->nextInFocusChain();
  } while (widget && widget != start);
  return names;
}

ProgressShown progressShown(ControlRef progressBar) {
  // As the bar stands once the window has handled its events.
  if (auto* control = registry().findAs<ProgressControl>(progressBar)) control->showNow();
  const auto* bar = qobject_cast<const QProgressBar*>(widgetOf(progressBar));
  if (!bar) return {0, 0, 0, {}};
  // A hidden text reads as empty.
  const std::string text = bar->isTextVisible() ? bar->text().toStdString() : std::string();
  return {bar->minimum(), bar->maximum(), bar->value(), text};
}

bool grabWindow(const std::string& pngPath) {
  const Control* window = registry().mainWindow();
  if (!window) return false;
  // The first grab asks for the pictures in view; the second draws them.
  window->widget()->grab();
  finishBackgroundDecoding();
  return window->widget()->grab().save(QString::fromStdString(pngPath), "PNG");
}

// Asks for an empty caption, which no visible captioned button matches, so the dialog is normally
// rejected.
ShownDialog showAndCancel(const std::function<void()>& open) { return showAndPress(open, {}); }

ShownDialog showAndPress(const std::function<void()>& open, const std::string& press) {
  return showAndAnswer(open, [&press](QDialog& dialog) {
    if (QPushButton* button = buttonCaptioned(dialog, press)) {
      button->click();
    } else {
      // Rejecting ends the modal loop even when no button has the caption, so open() can return.
      dialog.reject();
    }
  });
}

ShownDialog showAndPressKey(const std::function<void()>& open, Key key) {
  return showAndAnswer(open, [key](QDialog& dialog) {
    sendKey(keyboardTarget(), QEvent::KeyPress, key, {});
    // If the key left the dialog open, the dialog is rejected so that open() can return.
    if (QApplication::activeModalWidget() == &dialog) dialog.reject();
  });
}

}  // namespace pixvane::toolkit::testing

// LeakSanitizer asks for this in sanitizer builds of every test program with
// a window: fontconfig keeps caches that it never frees.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer runtime's name
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
