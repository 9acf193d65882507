#pragma once
// The window toolkit as the rest of Pixvane sees it. No Qt type crosses this
// header: controls are named by ControlRef, properties by number per kind,
// texts are code page 936 bytes.
//
// Threads: everything here may be called from the window thread. setProperty,
// addToProperty and getProperty may also be called from worker threads; the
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

// Property numbers, per control kind.
namespace prop {
inline constexpr int kLeft = 0;
inline constexpr int kTop = 1;
inline constexpr int kWidth = 2;
inline constexpr int kHeight = 3;
inline constexpr int kVisible = 5;
inline constexpr int kDisabled = 6;
inline constexpr int kEditContent = 8;
inline constexpr int kComboSelected = 19;  // -1 = none
inline constexpr int kProgressMaximum = 12;
inline constexpr int kProgressPosition = 13;
inline constexpr int kScrollMinimum = 8;
inline constexpr int kScrollMaximum = 9;
inline constexpr int kScrollPageStep = 10;
inline constexpr int kScrollLineStep = 11;
inline constexpr int kScrollPosition = 12;
inline constexpr int kCanvasBackColour = 9;
inline constexpr int kCanvasPicture = 10;      // a picture file's bytes; empty clears
inline constexpr int kCanvasPictureMode = 11;  // 0 top-left, 1 tiled, 2 centred
inline constexpr int kCanvasPenColour = 17;
inline constexpr int kCheckCaption = 11;
inline constexpr int kCheckBackColour = 16;
inline constexpr int kCheckChecked = 18;
inline constexpr int kPictureTransparentColour = 14;
inline constexpr int kMenuItemVisible = 3;
}  // namespace prop

// Colours are 0x00BBGGRR.
using Colour = std::uint32_t;

enum class EventKind {
  Created,          // MainWindow, raised by loadMainWindow
  CanClose,         // MainWindow; the close goes ahead only if the handler destroys the window
  Destroyed,        // MainWindow
  KeyReleased,      // EditBox; Event::keyCode
  Clicked,          // Button, PictureButton, CheckBox
  LeftPressed,      // ShapeBox, Canvas
  RightReleased,    // ShapeBox, Canvas, CheckBox, PictureButton
  PositionChanged,  // VScrollBar, raised by the user only
  WheelScrolled,    // VScrollBar; Event::wheelNotches (delta / 120, away from the user > 0)
  Selected,         // MenuItem
};

struct Event {
  EventKind kind;
  ControlRef source;
  int keyCode = 0;  // Windows virtual key code: Enter is 13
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
};

// Run time. startRunTime must come first; atRunTimeEnd registers the routine
// that endRunTime runs before the process ends.
void startRunTime();
void atRunTimeEnd(std::function<void()> release);
// Creates every control, binds the handlers, shows the window and raises its
// Created event before returning.
void loadMainWindow(const WindowLayout& layout);
ControlRef findControl(std::string_view name);
// Returns when the program ends; then the caller ends with code 0.
int runEventLoop();
// Runs the registered routine and ends the process with `exitCode`. Under a
// test's end handler (toolkit/testing.h) it returns instead.
void endRunTime(int exitCode);

// Properties.
void setProperty(ControlRef control, int property, std::int64_t value);
void setProperty(ControlRef control, int property, std::string_view textOrBytes);
std::int64_t getProperty(ControlRef control, int property);
Text getTextProperty(ControlRef control, int property);
// Adds `delta` to a numeric property in one indivisible step (read, add,
// write) with respect to every other thread.
void addToProperty(ControlRef control, int property, std::int64_t delta);

// Controls.
ControlRef cloneControl(ControlRef templateControl);
void setParent(ControlRef control, ControlRef container);
// A clone is destroyed at once; the main window once the current event has
// been handled.
void destroyControl(ControlRef control);
void setFocus(ControlRef control);
ControlRef focusedControl();

// Pops the visible items under the hidden top item `menu` at the pointer plus
// 3,3. Returns when the menu has closed; a chosen item's Selected handler
// then runs.
void popupMenu(ControlRef menu);

// Inside a handler: the control that raised the event (a clone names itself).
ControlRef eventSource();

// Combo box entries, kept in the order added.
void comboClear(ControlRef combo);
void comboAddItem(ControlRef combo, std::string_view text, std::int64_t itemData);
int comboCount(ControlRef combo);
std::int64_t comboItemData(ControlRef combo, int index);  // -1 for an invalid index
Text comboItemText(ControlRef combo, int index);

// Dialogs: modal, real dialogs unless a test has installed a responder.
inline constexpr int kInformationIcon = 64;
void messageBox(std::string_view text, int flags, std::string_view caption);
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
bool isWindowThread();

}  // namespace pixvane::toolkit
