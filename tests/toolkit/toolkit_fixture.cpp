/*
 * Builds the shared test window and records what it raises. fixture() reads picture bytes from the
 * test data folder. layout() describes a main window in which every control gets a handler for
 * each of eleven event kinds, and each handler appends a Raised entry to the fixture's raised
 * list, which SetUp empties. raisedOf() filters that list by kind, whenShown() polls a callback
 * from whatever event loop is running, and show() moves a control and then makes it visible.
 */
#include "tests/toolkit/toolkit_fixture.h"

#include <QTimer>
#include <fstream>
#include <iterator>

namespace pixvane::toolkit {

// The file is read in binary mode, so no line endings are translated. If the file cannot be
// opened, the stream reads nothing and the result is empty bytes.
Bytes fixture(const std::string& name) {
  std::ifstream file(std::string(PIXVANE_TOOLKIT_TEST_DATA) + "/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

void ToolkitTest::SetUp() {
  // The base setup runs first, and then the list is cleared, so raised holds only events raised
  // from this point on.
  GuiTest::SetUp();
  raised.clear();
}

namespace {

// Copies its arguments into a ControlDescription. Caption defaults to empty and visible to true,
// so most rows in layout() give only a place and a size.
ControlDescription row(const char* name, ControlKind kind, const char* parent, int left, int top,
                       int width, int height, const char* caption = "", bool visible = true) {
  ControlDescription control;
  control.name = name;
  control.kind = kind;
  control.parent = parent;
  control.left = left;
  control.top = top;
  control.width = width;
  control.height = height;
  control.caption = caption;
  control.visible = visible;
  return control;
}

ControlDescription menuEntry(const char* name, ControlKind kind, const char* caption,
                             bool visible) {
  // Menu entries have no place or size. The Menu itself has no parent, and every other entry is a
  // child of the control named "Menu".
  return row(name, kind, kind == ControlKind::Menu ? "" : "Menu", 0, 0, 0, 0, caption, visible);
}

}  // namespace

// Like the program's window, smaller: a grid page with hidden templates of a
// cell, a focus frame, a scroll bar, a progress bar and a context menu.
WindowLayout ToolkitTest::layout() {
  using K = ControlKind;
  WindowLayout window;
  window.title = "Toolkit 测试";
  window.left = 50;
  window.top = 50;
  window.clientWidth = 640;
  window.clientHeight = 480;
  // The focus frame is a hidden picture button with frame.gif for all three of its pictures. It is
  // built apart from the list because row() cannot set pictures.
  ControlDescription frame = row("Frame", K::PictureButton, "Page", 300, 250, 30, 24, "", false);
  frame.pictures = {fixture("frame.gif"), fixture("frame.gif"), fixture("frame.gif")};
  // Each control's parent appears earlier in this list. Reload and its separator are hidden, while
  // All, None and Refresh are visible.
  window.controls = {
      row("MainWindow", K::Window, "", 0, 0, 640, 480),
      row("Group", K::GroupBox, "MainWindow", -4, -11, 640, 490),
      row("NameLabel", K::Label, "Group", 16, 16, 124, 22, "输入百度用户名  ↓"),
      row("NameEdit", K::EditBox, "Group", 16, 38, 116, 20),
      row("GoButton", K::Button, "Group", 142, 19, 64, 40, "列出相册"),
      row("Albums", K::ComboBox, "Group", 213, 38, 183, 20),
      row("Viewport", K::ShapeBox, "Group", 16, 69, 500, 380),
      row("Page", K::ShapeBox, "Viewport", 0, 0, 500, 380),
      frame,
      row("Cell", K::Canvas, "Page", 8, 13, 150, 143, "", false),
      row("Tick", K::CheckBox, "Page", 8, 156, 150, 20, "横五纵三隔四", false),
      row("Bar", K::VScrollBar, "Group", 520, 71, 16, 380),
      row("Progress", K::ProgressBar, "Group", 16, 455, 500, 22),
      menuEntry("Menu", K::Menu, "选择", false),
      menuEntry("Reload", K::MenuItem, "重新载入", false),
      menuEntry("ReloadSeparator", K::MenuSeparator, "", false),
      menuEntry("All", K::MenuItem, "全选", true),
      menuEntry("None", K::MenuItem, "全不选", true),
      menuEntry("Separator", K::MenuSeparator, "", true),
      menuEntry("Refresh", K::MenuItem, "刷新", true),
  };
  // Every control gets a binding for all eleven kinds, whether or not a control of its kind can
  // raise them.
  const EventKind kinds[] = {
      EventKind::Created,       EventKind::Destroyed,     EventKind::KeyReleased,
      EventKind::KeyPressed,    EventKind::FocusEntered,  EventKind::Clicked,
      EventKind::LeftPressed,   EventKind::RightReleased, EventKind::PositionChanged,
      EventKind::WheelScrolled, EventKind::Selected};
  for (const ControlDescription& control : window.controls) {
    for (const EventKind kind : kinds) {
      // The handler captures this, so the fixture must outlive the window's bindings. It records
      // both event.source and the result of eventSource() during the call, so tests can compare
      // the two.
      window.bindings.push_back({control.name, kind, [this](const Event& event) {
                                   raised.push_back({event.kind, event.source, eventSource(),
                                                     event.key, event.modifiers,
                                                     event.wheelNotches});
                                 }});
    }
  }
  return window;
}

std::vector<Raised> ToolkitTest::raisedOf(EventKind kind) const {
  std::vector<Raised> found;
  for (const Raised& event : raised) {
    // Copies keep the order in which events were raised. If no event of this kind came, the result
    // is empty.
    if (event.kind == kind) found.push_back(event);
  }
  return found;
}

void ToolkitTest::whenShown(std::function<bool()> act) {
  // The timer has no parent and is not deleted by anyone else. It deletes itself with deleteLater
  // only once act returns true.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act)] {
    if (!act()) return;
    poll->stop();
    poll->deleteLater();
  });
  // Every 10 ms the timer fires from whichever loop is running, including a modal dialog's own
  // loop.
  poll->start(10);
}

void ToolkitTest::show(ControlRef control, int left, int top) {
  const Handle shown(control);
  // The control is moved before it is made visible, so it first appears at its new place.
  shown.moveTo(left, top);
  shown.setVisible(true);
}

}  // namespace pixvane::toolkit
