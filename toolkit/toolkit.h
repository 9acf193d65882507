#pragma once
// The window toolkit as the rest of Pixvane sees it. No Qt type crosses this
// header: controls are named by ControlRef, properties by number per kind,
// texts are code page 936 bytes. Callers use typed handles; the numbered
// properties underneath are the toolkit's own protocol.
//
// Threads: everything here may be called from the window thread. The
// handles' property calls may also be called from worker threads; the
// toolkit carries them out on the window thread and holds the worker until
// they are done (like a sent message). All other calls: window thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace pixvane::toolkit {

using platform::Bytes;
using platform::Text;

// Names one control of the main window, clones included. The toolkit owns the
// control; a holder keeps only the reference. Id 0 names nothing.
struct ControlRef {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(ControlRef, ControlRef) = default;
};

enum class ControlKind {
  Window,
  GroupBox,
  Label,  // transparent label
  EditBox,
  Button,
  ComboBox,  // drop-down list without typing, unsorted
  ShapeBox,  // plain container that clips its children
  PictureButton,
  Canvas,
  CheckBox,
  VScrollBar,
  ProgressBar,
  Menu,  // a top menu item holding MenuItems
  MenuItem,
  MenuSeparator,
};

// Colours as the controls keep them.
class Colour {
 public:
  constexpr Colour() = default;
  static constexpr Colour rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return Colour(std::uint32_t{blue} << 16 | std::uint32_t{green} << 8 | red);
  }
  // 0x00BBGGRR, the form the controls' numbered properties hold.
  static constexpr Colour fromBgr(std::uint32_t bgr) { return Colour(bgr & 0xFFFFFF); }
  constexpr std::uint32_t bgr() const { return bgr_; }
  friend constexpr bool operator==(Colour, Colour) = default;

 private:
  constexpr explicit Colour(std::uint32_t bgr) : bgr_(bgr) {}
  std::uint32_t bgr_ = 0;
};

// Keys as the KeyReleased and KeyPressed events name them. The values are the
// classic virtual key codes; a letter or a digit is its uppercase ASCII code.
enum class Key : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Enter = 13,
  Shift = 16,
  Control = 17,
  Alt = 18,
  Escape = 27,
  Space = 32,
  PageUp = 33,
  PageDown = 34,
  End = 35,
  Home = 36,
  Left = 37,
  Up = 38,
  Right = 39,
  Down = 40,
  Delete = 46,
  Apps = 93,  // the Menu key
  F10 = 121,
};

// The modifier keys held down with a key.
struct KeyModifiers {
  bool shift = false;
  bool control = false;
  friend bool operator==(KeyModifiers, KeyModifiers) = default;
};

// The icon of a message box.
enum class Icon { None, Error, Question, Warning, Information };

enum class EventKind {
  Created,    // MainWindow, raised by loadMainWindow
  CanClose,   // MainWindow; the close goes ahead only if the handler destroys the window
  Destroyed,  // MainWindow
  // EditBox; Event::key. Not for a key pressed in another window, such as
  // the Enter that closed a message box on its press.
  KeyReleased,
  // Event::key and Event::modifiers. MainWindow: the keys that no control
  // took. A ShapeBox in the Tab order: the keys pressed while it has the
  // focus, raised by its focused item (or by the box when it has none); they
  // go on to the window after, except Space on a check box, which ticks it.
  KeyPressed,
  // ShapeBox in the Tab order: the focus came to it by Tab or Shift+Tab, or
  // from the control before it, which was disabled while it had the focus.
  FocusEntered,
  Clicked,          // Button, PictureButton, CheckBox
  LeftPressed,      // ShapeBox, Canvas
  RightReleased,    // ShapeBox, Canvas, CheckBox, PictureButton
  PositionChanged,  // VScrollBar, raised by the user only
  // VScrollBar, and a ShapeBox in the Tab order: turned over it, or anywhere
  // in the window while it has the focus. Event::wheelNotches (delta / 120,
  // away from the user > 0).
  WheelScrolled,
  Selected,  // MenuItem
};

struct Event {
  EventKind kind;
  ControlRef source;
  Key key = Key::None;
  KeyModifiers modifiers = {};
  int wheelNotches = 0;
};

using Handler = std::function<void(const Event&)>;

// The main window as data: controls in creation order, parents named before
// their children, and the handlers bound by control name and event.
struct ControlDescription {
  std::string name;
  ControlKind kind;
  std::string caption;  // UTF-8 as written in the source
  int left = 0, top = 0, width = 0, height = 0;
  std::string parent;  // empty for the window itself and for the top menu
  bool visible = true;
  bool enabled = true;
  std::vector<Bytes> pictures;  // PictureButton: normal, hover, pressed (GIF bytes)
};

struct Binding {
  std::string control;
  EventKind kind;
  Handler handler;
};

struct WindowLayout {
  std::string title;  // UTF-8
  int left = 0, top = 0, clientWidth = 0, clientHeight = 0;
  std::vector<ControlDescription> controls;  // the first one is the window itself
  std::vector<Binding> bindings;
  // The controls that Tab visits, in this order (Shift+Tab goes back),
  // passing over the disabled ones; the first one has the focus when the
  // window opens. When it is given, no other control takes a turn. A shape
  // box in it takes the focus for the light items inside it (see setFocus).
  std::vector<std::string> tabOrder;
};

// Run time. startRunTime must come first; atRunTimeEnd registers the routine
// that endRunTime runs before the process ends.
void startRunTime();
void atRunTimeEnd(std::function<void()> release);
// Creates every control, binds the handlers, shows the window and raises its
// Created event before returning. A layout that names an unknown parent or
// binds a handler to an unknown control loads nothing: the problems are
// returned instead, each naming the control.
std::vector<std::string> loadMainWindow(const WindowLayout& layout);
ControlRef findControl(std::string_view name);
// Returns when the program ends; then the caller ends with code 0.
int runEventLoop();
// Runs the registered routine and ends the process with `exitCode`. Under a
// test's end handler (toolkit/testing.h) it returns instead.
void endRunTime(int exitCode);

// Typed handles, one per kind of control. A handle only names its control;
// a default one names nothing, and calls on it do nothing and read 0.
// Threads: the calls that read or write properties may come from any thread
// (the toolkit carries them out on the window thread and holds the caller
// until they are done, like a sent message); the others: window thread only.
class Handle {
 public:
  Handle() = default;
  explicit Handle(ControlRef ref) : ref_(ref) {}
  ControlRef ref() const { return ref_; }
  explicit operator bool() const { return static_cast<bool>(ref_); }
  friend bool operator==(const Handle&, const Handle&) = default;

  // Pixels, relative to the parent's client area.
  int left() const;
  int top() const;
  int width() const;
  int height() const;
  void setLeft(int left) const;
  void setTop(int top) const;
  void moveTo(int left, int top) const;
  void setHeight(int height) const;
  bool isVisible() const;
  void setVisible(bool visible) const;
  bool isEnabled() const;
  void setEnabled(bool enabled) const;

  // Gives the control the keyboard focus. A light item (a check box) takes it
  // through the shape box of the Tab order that holds it: the box gets the
  // window's focus, and the item is the one the keys reach and assistive
  // technology is told has the focus. Other items take no focus; the box
  // given the focus itself has no focused item.
  void setFocus() const;
  // A clone is destroyed at once; the main window once the current event
  // has been handled.
  void destroy() const;

 private:
  ControlRef ref_;
};

class Window : public Handle {
  using Handle::Handle;
};

// Group box, shape box: they hold other controls.
class Container : public Handle {
  using Handle::Handle;
};

class Button : public Handle {
  using Handle::Handle;
};

class EditBox : public Handle {
 public:
  using Handle::Handle;
  Text text() const;
  void setText(std::string_view text) const;
};

// A drop-down list without typing; entries keep the order they were added in.
class ComboBox : public Handle {
 public:
  using Handle::Handle;
  void clear() const;
  void addItem(std::string_view text, std::int64_t itemData) const;
  int count() const;
  std::int64_t itemData(int index) const;  // -1 for an invalid index
  Text itemText(int index) const;
  int selected() const;  // -1: none
  void select(int index) const;
};

class ProgressBar : public Handle {
 public:
  using Handle::Handle;
  std::int64_t maximum() const;
  void setMaximum(std::int64_t maximum) const;
  std::int64_t position() const;
  void setPosition(std::int64_t position) const;
  // Adds `steps` to the position in one indivisible step with respect to
  // every other thread; a worker does not wait for it (see serveQueuedWork).
  void advance(std::int64_t steps = 1) const;
  // From now on the bar reads "<prefix>k/N", k being its position and N its
  // maximum, until hideCount().
  void showCount(std::string_view prefix) const;
  void hideCount() const;
};

class ScrollBar : public Handle {
 public:
  using Handle::Handle;
  std::int64_t minimum() const;
  std::int64_t maximum() const;
  void setRange(std::int64_t minimum, std::int64_t maximum) const;
  std::int64_t position() const;
  void setPosition(std::int64_t position) const;
  std::int64_t pageStep() const;
  std::int64_t lineStep() const;
  void setSteps(std::int64_t pageStep, std::int64_t lineStep) const;
};

enum class PictureMode { TopLeft = 0, Tiled = 1, Centred = 2 };

// Paints a picture: a picture file's bytes (BMP, JPEG, ICO, CUR, GIF, PCX),
// decoded when first painted.
class Canvas : public Handle {
 public:
  using Handle::Handle;
  void setPicture(std::string_view fileBytes) const;  // empty clears
  Bytes picture() const;
  PictureMode pictureMode() const;
  void setPictureMode(PictureMode mode) const;
  Colour backColour() const;
  void setBackColour(Colour colour) const;
  Colour penColour() const;
  void setPenColour(Colour colour) const;
};

class CheckBox : public Handle {
 public:
  using Handle::Handle;
  Text caption() const;
  void setCaption(std::string_view caption) const;
  bool isChecked() const;
  void setChecked(bool checked) const;
  Colour backColour() const;
  void setBackColour(Colour colour) const;
};

// A button drawn from pictures, cut out where they show the transparent colour.
class PictureButton : public Handle {
 public:
  using Handle::Handle;
  Colour transparentColour() const;
  void setTransparentColour(Colour colour) const;
};

// The hidden top item of a popup menu.
class Menu : public Handle {
 public:
  using Handle::Handle;
  // Pops the shown items up at the pointer plus 3,3. Returns when the menu
  // has closed; a chosen item's Selected handler then runs.
  void popup() const;
  // The same at the centre of `anchor`, for a menu opened from the keyboard.
  void popupAt(const Handle& anchor) const;
};

// A menu item or separator.
class MenuItem : public Handle {
 public:
  using Handle::Handle;
  bool isShown() const;
  void setShown(bool shown) const;
};

// A new control like `original` (kind, properties, parent, handlers), named
// by the handle returned; nothing for kinds that cannot be cloned.
ControlRef cloneControl(ControlRef original);
template <typename Kind>
Kind clone(const Kind& original) {
  return Kind(cloneControl(original.ref()));
}
void setParent(const Handle& control, const Handle& container);

// Inside a handler: the control that raised the event (a clone names itself).
ControlRef eventSource();

// Dialogs: modal, real dialogs unless a test has installed a responder.
void messageBox(std::string_view text, Icon icon, std::string_view caption);
// The same with a button for each of `offers` beside OK, which stays the
// default and what Esc means, and, unless `details` is empty, a details area,
// closed at first, holding it as text that can be selected and copied. The
// index of the offer chosen, or -1 for OK.
int messageBox(std::string_view text, Icon icon, std::string_view caption, std::string_view details,
               const std::vector<Text>& offers);
// A question with the question icon and a button for each of `answers`, and
// no other. Answer `safeAnswer` is the default and what Esc and closing the
// box mean. The index of the answer chosen.
int askQuestion(std::string_view text, std::string_view caption, const std::vector<Text>& answers,
                int safeAnswer);
Text browseForFolder(std::string_view title);  // empty when cancelled

// Starts a program without waiting for it; failures are not reported.
void runCommandLine(const std::vector<Text>& arguments);

// The cooperative wait. Window thread only.
// processEvents handles every pending window event and returns.
void processEvents();
// waitForEvents sleeps until window events are pending, wakeWindowThread is
// called, or `deadline` passes; then it handles the pending events. It never
// spins: between those moments the window thread sleeps.
void waitForEvents(std::chrono::steady_clock::time_point deadline);
// Any thread: ends the window thread's current or next waitForEvents.
void wakeWindowThread();
// Carries out at once what other threads have queued for the window thread
// (a progress bar's advance among them), which the next wait would otherwise.
void serveQueuedWork();

}  // namespace pixvane::toolkit
