/*
 * Tests how keyboard and wheel input reach controls in the fixture's window: Tab and Shift+Tab
 * order, key events from a focused check box on to the window, focus reports to assistive
 * technology, wheel turns, and Enter or Space on a button. Each test runs on the fixture's layout
 * reloaded with a Tab order other than the creation order. Each test reads what happened from the
 * fixture's `raised` record, often filtered by `raisedOf`, and sends input through the `testing`
 * helpers.
 */
#include <gtest/gtest.h>

#include "platform/encoding.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace pixvane::toolkit {
namespace {

using namespace platform::literals;
using Kind = testing::Announcement::Kind;

// The fixture's window with a Tab order other than the creation order; the
// viewport is one stop for the cells of its page.
class KeyboardTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    WindowLayout window = layout();
    window.tabOrder = {"NameEdit", "Albums", "Viewport", "GoButton"};
    // Loading records events of its own, and clearing `raised` afterwards keeps them out of every
    // test's counts.
    load(window);
    raised.clear();
  }

  // A cell's check box captioned `caption`, shown in the first page.
  static ControlRef cellBox(int left, const std::string& caption) {
    // Each call clones the layout's "Tick", so two calls give two separate boxes; 155 is the top
    // at which "Tick" itself stands in the layout.
    const ControlRef box = cloneControl(find("Tick"));
    show(box, left, 155);
    CheckBox(box).setCaption(platform::textFromUtf8(caption));
    return box;
  }

  // The controls that the focus visits with `presses` of `key`.
  static std::vector<ControlRef> visits(int presses, Key key, KeyModifiers modifiers = {}) {
    // The focus is read after every tap, so the result holds exactly `presses` entries, one for
    // each press in order.
    std::vector<ControlRef> visited;
    for (int i = 0; i < presses; ++i) {
      testing::tapKey(key, modifiers);
      visited.push_back(focusedControl());
    }
    return visited;
  }
};

TEST_F(KeyboardTest, TabGoesByTheGivenOrderBothWaysPassingOverDisabledControls) {
  const ControlRef edit = find("NameEdit"), albums = find("Albums"), grid = find("Viewport"),
                   go = find("GoButton");
  EXPECT_EQ(focusedControl(), edit);  // the first one starts with the focus
  // From NameEdit, four Tabs follow the given order Albums, Viewport, GoButton and then wrap round
  // to NameEdit.
  EXPECT_EQ(visits(4, Key::Tab), (std::vector<ControlRef>{albums, grid, go, edit}));
  handle<ComboBox>("Albums").setEnabled(false);
  // With Albums disabled, Shift+Tab from NameEdit goes backwards to GoButton and Viewport, skips
  // Albums to reach NameEdit, then wraps to GoButton again.
  EXPECT_EQ(visits(4, Key::Tab, {.shift = true}), (std::vector<ControlRef>{go, grid, edit, go}));
  EXPECT_EQ(visits(1, Key::Tab), std::vector<ControlRef>{edit});

  // The viewport was entered once going forwards and once going backwards, and these two events
  // are the only FocusEntered events recorded, both from the viewport.
  const auto entered = raisedOf(EventKind::FocusEntered);
  ASSERT_EQ(entered.size(), 2u);
  EXPECT_EQ(entered[0].source, grid);
  EXPECT_EQ(entered[1].source, grid);
}

// The keys go to the focused check box, and on to the window; Space ticks.
TEST_F(KeyboardTest, KeysReachTheFocusedCheckBoxOfTheBox) {
  struct Case {
    Key key;
    KeyModifiers modifiers;
  };
  // The five cases mix arrow, paging, Ctrl and Shift chords and the menu key, so each kind of
  // modifier is checked on its way through the box.
  const Case cases[] = {
      {Key::Right, {}}, {Key::PageDown, {}},         {Key{'A'}, {.control = true}},
      {Key::Apps, {}},  {Key::F10, {.shift = true}},
  };
  const ControlRef grid = find("Viewport"), window = find("MainWindow");
  const ControlRef canvas = cloneControl(find("Cell"));
  show(canvas, 12, 12);
  const ControlRef box = cellBox(12, "(1)a.jpg");

  // The canvas refuses the focus, so it stays on NameEdit, which held it after the load.
  Handle(canvas).setFocus();  // a canvas takes no focus
  EXPECT_EQ(focusedControl(), find("NameEdit"));
  Handle(grid).setFocus();
  // With the viewport focused but no cell focused yet, Down is reported by the viewport and then
  // by the window, giving the first two entries.
  testing::tapKey(Key::Down);  // nothing inside has the focus yet
  Handle(box).setFocus();
  EXPECT_EQ(focusedControl(), box);
  for (const Case& c : cases) testing::tapKey(c.key, c.modifiers);

  const auto pressed = raisedOf(EventKind::KeyPressed);
  // Every tap gives two KeyPressed entries, one from the focused control and one from the window;
  // 5 cases plus the Down tap give 2 * 6 = 12.
  ASSERT_EQ(pressed.size(), 2 * (std::size(cases) + 1));
  EXPECT_EQ(pressed[0].source, grid);
  EXPECT_EQ(pressed[0].key, Key::Down);
  EXPECT_EQ(pressed[1].source, window);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(static_cast<int>(cases[i].key));
    // Entries 0 and 1 belong to Down, so case i sits at 2i+2 from the box and 2i+3 from the
    // window; the last case, i = 4, takes entries 10 and 11.
    const Raised& byBox = pressed[2 * i + 2];
    EXPECT_EQ(byBox.source, box);
    EXPECT_EQ(byBox.eventSource, box);
    EXPECT_EQ(byBox.key, cases[i].key);
    EXPECT_EQ(byBox.modifiers, cases[i].modifiers);
    EXPECT_EQ(pressed[2 * i + 3].source, window);
    EXPECT_EQ(pressed[2 * i + 3].key, cases[i].key);
  }

  raised.clear();
  testing::tapKey(Key::Space);
  EXPECT_TRUE(CheckBox(box).isChecked());
  // Space on the box records only the Clicked event and no KeyPressed entry.
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].kind, EventKind::Clicked);
  EXPECT_EQ(raised[0].source, box);
  testing::tapKey(Key::Space);
  EXPECT_FALSE(CheckBox(box).isChecked());
}

TEST_F(KeyboardTest, AssistiveTechnologyIsToldWhichCheckBoxHasTheFocus) {
  // Listening starts before the boxes exist, so the focus reports for both are heard.
  testing::listenAsAssistiveTechnology();
  const ControlRef first = cellBox(12, "(1)a.jpg"), second = cellBox(178, "(2)b.jpg");
  Handle(first).setFocus();
  // Accessibility reports are only checked after the pending events have been processed.
  processEvents();
  EXPECT_TRUE(testing::accessibleFocused(first));
  Handle(second).setFocus();
  processEvents();
  EXPECT_FALSE(testing::accessibleFocused(first));
  EXPECT_TRUE(testing::accessibleFocused(second));
  EXPECT_EQ(testing::accessibleName(second), "(2)b.jpg");
  testing::tapKey(Key::Space);
  processEvents();

  // The three reports come in the order they happened: a focus report for each box, then the
  // second box being checked by Space.
  EXPECT_EQ(testing::announcements(),
            (std::vector<testing::Announcement>{{Kind::Focus, "(1)a.jpg", false},
                                                {Kind::Focus, "(2)b.jpg", false},
                                                {Kind::Checked, "(2)b.jpg", true}}));
  // Tab takes the focus out of the cells, and the second box stops being the accessible focus.
  testing::tapKey(Key::Tab);
  EXPECT_FALSE(testing::accessibleFocused(second));
}

TEST_F(KeyboardTest, WheelTurnsReachTheBoxOverItOrAnywhereWhileItHasTheFocus) {
  const ControlRef grid = find("Viewport");
  const ControlRef canvas = cloneControl(find("Cell"));
  show(canvas, 12, 12);
  // A turn over a canvas in the viewport is reported by the viewport: -120 becomes -1 notch.
  testing::turnWheel(canvas, -120);
  handle<Container>("Viewport").setFocus();
  // While the viewport has the focus, a turn over GoButton also goes to the viewport, and 240
  // becomes 2 notches.
  testing::turnWheel(find("GoButton"), 240);
  const auto wheel = raisedOf(EventKind::WheelScrolled);
  ASSERT_EQ(wheel.size(), 2u);
  EXPECT_EQ(wheel[0].source, grid);
  EXPECT_EQ(wheel[0].wheelNotches, -1);
  EXPECT_EQ(wheel[1].source, grid);
  EXPECT_EQ(wheel[1].wheelNotches, 2);
}

// Enter presses on its press, as a dialog's button does; Space on its release.
TEST_F(KeyboardTest, EnterAndSpacePressTheFocusedButton) {
  const ControlRef go = find("GoButton");
  handle<Button>("GoButton").setFocus();
  for (const Key key : {Key::Enter, Key::Space}) {
    SCOPED_TRACE(static_cast<int>(key));
    raised.clear();
    testing::pressKey(key);
    // After the press alone, Enter has clicked once and Space not at all.
    EXPECT_EQ(raisedOf(EventKind::Clicked).size(), key == Key::Enter ? 1u : 0u);
    testing::releaseKey(key);
    // After the release, each key has clicked exactly once, so Enter's release adds no second
    // click.
    ASSERT_EQ(raisedOf(EventKind::Clicked).size(), 1u);
    EXPECT_EQ(raisedOf(EventKind::Clicked)[0].source, go);
  }
  raised.clear();
  testing::releaseKey(Key::Enter);  // a release alone presses nothing
  EXPECT_TRUE(raisedOf(EventKind::Clicked).empty());
}

}  // namespace
}  // namespace pixvane::toolkit
