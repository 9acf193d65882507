#pragma once
// The toolkit's seam for tests: answers to modal dialogs and menus, an end of
// program that does not end the process, and real input events delivered to
// controls. Linked by tests only.

#include <functional>
#include <string>
#include <vector>

#include "toolkit/toolkit.h"

namespace pixvane::toolkit {

// What only tests ask: the control with the keyboard focus, and whether the
// calling thread is the window thread.
ControlRef focusedControl();
bool isWindowThread();

}  // namespace pixvane::toolkit

namespace pixvane::toolkit::testing {

// A message box as messageBox or askQuestion was asked to show it.
struct MessageRequest {
  Text text;
  Icon icon = Icon::None;
  Text caption;
  Text details;               // empty for a box without details
  std::vector<Text> buttons;  // the offers beside OK, or a question's answers
  Text safeAnswer;            // a question's default; empty for a box with OK
};

struct Responder {
  // Called instead of showing a message box or a question; returns the
  // caption of the button to press. Any other text, the empty one included,
  // presses Esc: OK, or a question's safe answer.
  std::function<Text(const MessageRequest& box)> message;
  // Called instead of the folder dialog; returns the chosen path (empty = cancel).
  std::function<Text(const Text& title)> folder;
  // Called instead of popping up a menu, with the items it would show (visible
  // items and separators, in order); returns the item to choose, or none.
  std::function<ControlRef(const std::vector<ControlRef>& shownItems)> menu;
};
void setResponder(Responder responder);

// endRunTime runs the registered release, calls this and returns.
void setEndHandler(std::function<void(int exitCode)> handler);

// Destroys the main window and every control without ending anything, so
// that the next test can load a fresh one.
void unloadMainWindow();

// Input, as real window events at the control's centre (or given point).
void click(ControlRef control);  // press and release of the left button
void pressLeft(ControlRef control);
void releaseRight(ControlRef control);
void releaseKey(ControlRef control, Key key, KeyModifiers modifiers = {});
void pressKey(ControlRef control, Key key, KeyModifiers modifiers = {});
// A key as the keyboard sends it: to the focused control of the open menu
// or dialog, else of the main window. Tab and Shift+Tab move the focus.
void pressKey(Key key, KeyModifiers modifiers = {});
void releaseKey(Key key, KeyModifiers modifiers = {});
void tapKey(Key key, KeyModifiers modifiers = {});  // pressed and released
void typeText(ControlRef control, std::string_view text);
void turnWheel(ControlRef control, int delta);          // 120 per notch, away from the user > 0
void dragScrollTo(ControlRef scrollBar, int position);  // as the user: raises PositionChanged
bool requestWindowClose();  // the window manager's close; true when the window closed

// What a person or assistive technology would see.
struct Geometry {
  int left, top, width, height;
};
Geometry drawnPictureRect(ControlRef canvas);  // {0,0,0,0} when nothing is drawn
ControlRef parentOf(ControlRef control);
std::string accessibleName(ControlRef control);  // UTF-8
bool accessibleChecked(ControlRef control);
bool accessibleFocused(ControlRef control);
// What the light items tell assistive technology from now on, until the
// window is unloaded (heard in its place): which one took the focus, and
// which check box changed.
struct Announcement {
  enum class Kind { Focus, Checked };
  Kind kind;
  std::string name;  // UTF-8
  bool checked;      // the state it has now
  friend bool operator==(const Announcement&, const Announcement&) = default;
};
void listenAsAssistiveTechnology();
std::vector<Announcement> announcements();
// The names assistive technology reads walking the main window's tree, depth
// first, hidden parts left out; nameless nodes are skipped.
std::vector<std::string> accessibleNamesInOrder();
// The layout names of the controls that Tab visits from `from`, once round
// the window. Disabled and hidden controls are listed where their turn is.
std::vector<std::string> tabOrder(ControlRef from);
// A progress bar as drawn (Qt animates one whose range is 0..0 as busy).
struct ProgressShown {
  int minimum, maximum, value;
  std::string text;  // what the bar reads, UTF-8; empty when it shows no text
};
ProgressShown progressShown(ControlRef progressBar);
bool grabWindow(const std::string& pngPath);

// What a real modal dialog showed. `open` is a call that shows one, such as
// messageBox or browseForFolder; the responder is set aside meanwhile, and
// the dialog is cancelled as soon as it has been looked at, or the button
// captioned `press` is clicked, or `key` is pressed in it (as the keyboard
// does: its release is the test's to send); a dialog that a key leaves open
// is cancelled. Nothing is filled in when no dialog showed.
struct ShownDialog {
  std::string text;                  // a message box's text
  std::string folder;                // a folder dialog's starting folder
  std::vector<std::string> buttons;  // its push buttons' texts, in order
  std::string defaultButton;
  std::string details;             // a message box's details, if any
  bool detailsOpen = false;        // shown before any button was pressed
  bool detailsSelectable = false;  // read-only text the mouse and keys select
};
ShownDialog showAndCancel(const std::function<void()>& open);
ShownDialog showAndPress(const std::function<void()>& open, const std::string& press);
ShownDialog showAndPressKey(const std::function<void()>& open, Key key);

}  // namespace pixvane::toolkit::testing
