#pragma once
// A small main window with a control of every kind, every event of every
// control recorded, and the picture fixtures.

#include <functional>
#include <string>
#include <vector>

#include "tests/support/gui_test.h"
#include "toolkit/controls/properties.h"  // these tests check the numbered protocol itself
#include "toolkit/testing.h"
#include "toolkit/toolkit.h"

namespace pixvane::toolkit {

struct Raised {
  EventKind kind;
  ControlRef source;       // Event::source
  ControlRef eventSource;  // eventSource() inside the handler
  Key key = Key::None;
  KeyModifiers modifiers = {};
  int wheelNotches = 0;
};

// A picture fixture's bytes (tests/toolkit/data).
Bytes fixture(const std::string& name);

class ToolkitTest : public testsupport::GuiTest {
 protected:
  void SetUp() override;

  // The layout that load() uses: see toolkit_fixture.cpp.
  WindowLayout layout();
  void load() { load(layout()); }
  // Loads the window and lets it become the active one, as a person's is.
  static void load(const WindowLayout& window) {
    ASSERT_EQ(loadMainWindow(window), std::vector<std::string>{});
    processEvents();
  }

  static ControlRef find(std::string_view name) { return findControl(name); }
  // The control named `name` as a handle of its kind.
  template <typename Kind>
  static Kind handle(std::string_view name) {
    return Kind(findControl(name));
  }
  // Events of `kind` recorded so far.
  std::vector<Raised> raisedOf(EventKind kind) const;
  // Places `control` at `left`, `top` and shows it.
  static void show(ControlRef control, int left, int top);
  // Drops the test's answers, so that real dialogs and menus show.
  static void answerNothing() { testing::setResponder({}); }
  // Runs `act` from the event loop (a modal dialog's or a menu's) every 10 ms
  // until it returns true.
  static void whenShown(std::function<bool()> act);

  std::vector<Raised> raised;
};

}  // namespace pixvane::toolkit
