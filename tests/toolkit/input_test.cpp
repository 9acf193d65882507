/*
 * Tests how the toolkit turns Qt input into its own events. It covers Created during load,
 * edit-box key releases given as Windows key codes, button clicks and their suppression when
 * disabled, wheel notches and user-driven moves on a scroll bar, and where input goes when a
 * picture button's transparent colour cuts a hole in it or a control is disabled. Each test works
 * on the layout loaded in SetUp, with the events raised during loading cleared.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

#include "platform/encoding.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace pixvane::toolkit {
namespace {

using namespace platform::literals;

class InputTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    load();
    raised.clear();
  }
};

TEST_F(InputTest, CreatedIsRaisedBeforeLoadReturns) {
  std::vector<bool> allThere;
  WindowLayout window = layout();
  // The Created handler checks that the window and other controls can already be found and that
  // eventSource() is the window; one recorded true shows that Created was raised once, inside
  // load.
  window.bindings.push_back({"MainWindow", EventKind::Created, [&](const Event& event) {
                               allThere.push_back(event.source == findControl("MainWindow") &&
                                                  eventSource() == event.source &&
                                                  findControl("Refresh") && findControl("Tick"));
                             }});
  load(window);
  EXPECT_EQ(allThere, std::vector<bool>{true});
}

TEST_F(InputTest, EditBoxRaisesWindowsKeyCodesOnRelease) {
  const ControlRef edit = find("NameEdit");
  // Only the release raises KeyReleased; a press on its own adds nothing.
  testing::pressKey(edit, Key::Enter);
  EXPECT_TRUE(raisedOf(EventKind::KeyReleased).empty());  // a press alone raises nothing
  testing::releaseKey(edit, Key::Enter);
  testing::releaseKey(edit, Key::Escape);
  testing::typeText(edit, "a1");
  std::vector<Key> keys;
  for (const Raised& event : raisedOf(EventKind::KeyReleased)) {
    EXPECT_EQ(event.source, edit);
    keys.push_back(event.key);
  }
  // A letter or a digit is its uppercase ASCII code.
  EXPECT_EQ(keys, (std::vector<Key>{Key::Enter, Key::Escape, Key{'A'}, Key{'1'}}));
  EXPECT_EQ(getTextProperty(edit, prop::kEditContent), "a1");
  testing::typeText(edit, "张");
  // Non-ASCII input is stored in the content as GBK.
  EXPECT_EQ(getTextProperty(edit, prop::kEditContent), "a1张"_gbk);
}

TEST_F(InputTest, ButtonClickRaisesClicked) {
  testing::click(find("GoButton"));
  // A disabled button raises no Clicked, so only the first click counts.
  setProperty(find("GoButton"), prop::kDisabled, 1);
  testing::click(find("GoButton"));
  ASSERT_EQ(raisedOf(EventKind::Clicked).size(), 1u);
  EXPECT_EQ(raised[0].source, find("GoButton"));
}

TEST_F(InputTest, ScrollBarWheelRaisesNotchesAndDoesNotScroll) {
  const ControlRef bar = find("Bar");
  setProperty(bar, prop::kScrollMaximum, 100);
  setProperty(bar, prop::kScrollPosition, 50);
  // Wheel deltas come in steps of 120: -240 gives -2, 360 gives 3, and 100 gives 0, which is still
  // raised as an event.
  testing::turnWheel(bar, -240);  // toward the user
  testing::turnWheel(bar, 360);
  testing::turnWheel(bar, 100);  // less than a notch
  const auto wheel = raisedOf(EventKind::WheelScrolled);
  ASSERT_EQ(wheel.size(), 3u);
  EXPECT_EQ(wheel[0].wheelNotches, -2);
  EXPECT_EQ(wheel[1].wheelNotches, 3);
  EXPECT_EQ(wheel[2].wheelNotches, 0);
  EXPECT_EQ(wheel[0].source, bar);
  // The bar reports the wheel but leaves its position alone, so no PositionChanged is raised.
  EXPECT_EQ(getProperty(bar, prop::kScrollPosition), 50);
  EXPECT_TRUE(raisedOf(EventKind::PositionChanged).empty());
}

TEST_F(InputTest, PositionChangedOnlyWhenTheUserMovesTheBar) {
  const ControlRef bar = find("Bar");
  setProperty(bar, prop::kScrollMaximum, 16);
  setProperty(bar, prop::kScrollPosition, 4);
  // Lowering the maximum to 2 moves the position from 4 down to 2 without an event, because only a
  // move by the user raises PositionChanged.
  setProperty(bar, prop::kScrollMaximum, 2);  // moves the position too, from code
  EXPECT_TRUE(raised.empty());
  setProperty(bar, prop::kScrollMaximum, 16);
  testing::dragScrollTo(bar, 16);
  ASSERT_EQ(raisedOf(EventKind::PositionChanged).size(), 1u);
  EXPECT_EQ(raised.back().source, bar);
  EXPECT_EQ(getProperty(bar, prop::kScrollPosition), 16);
  setProperty(bar, prop::kDisabled, 1);
  // A disabled bar ignores the drag, so the count stays at 1.
  testing::dragScrollTo(bar, 3);
  EXPECT_EQ(raisedOf(EventKind::PositionChanged).size(), 1u);
}

TEST_F(InputTest, WheelTurnsReachAFocusedScrollBar) {
  const ControlRef canvas = cloneControl(find("Cell"));
  show(canvas, 12, 12);
  // A wheel turn over the canvas reaches nothing until the scroll bar has focus; after that the
  // bar raises it, with -120 counting as one notch.
  testing::turnWheel(canvas, -120);
  EXPECT_TRUE(raised.empty());
  handle<ScrollBar>("Bar").setFocus();
  testing::turnWheel(canvas, -120);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].kind, EventKind::WheelScrolled);
  EXPECT_EQ(raised[0].source, find("Bar"));
  EXPECT_EQ(raised[0].wheelNotches, -1);
}

// The frame fixture is a 30x24 pink border, 3 pixels wide, around white
// that its GIF marks transparent.
TEST_F(InputTest, PictureButtonCutsOutItsTransparentColour) {
  const ControlRef frame = find("Frame");
  const ControlRef canvas = cloneControl(find("Cell"));
  // The canvas, 150 by 143 at 240,200, covers the frame's area from 300,250 to 330,274.
  show(canvas, 240, 200);  // under the frame's middle
  show(frame, 300, 250);

  testing::click(frame);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].kind, EventKind::Clicked);
  EXPECT_EQ(raised[0].source, frame);

  // With white transparent, the frame's inside stops being the button's, so both the press and the
  // right release reach the canvas behind it.
  PictureButton(frame).setTransparentColour(Colour::rgb(255, 255, 255));
  raised.clear();
  testing::click(frame);  // the middle is cut out: the press goes to the canvas
  testing::releaseRight(frame);
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[0].kind, EventKind::LeftPressed);
  EXPECT_EQ(raised[0].source, canvas);
  EXPECT_EQ(raised[1].kind, EventKind::RightReleased);
  EXPECT_EQ(raised[1].source, canvas);

  // Where a pointer lands, as Qt finds it: the border is the button's.
  QWidget* window = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->isVisible() && top->windowTitle() == "Toolkit 测试") window = top;
  }
  ASSERT_NE(window, nullptr);
  const QPoint frameOrigin(12 + 300, 58 + 250);
  const auto buttonAt = [&](QPoint point) {
    return qobject_cast<QAbstractButton*>(window->childAt(frameOrigin + point)) != nullptr;
  };
  // Points within the 3-pixel border, such as (1,1), (28,22) and (15,1), hit the button; (3,3) and
  // (15,12) fall inside the cut-out.
  EXPECT_TRUE(buttonAt({1, 1}));
  EXPECT_TRUE(buttonAt({28, 22}));
  EXPECT_TRUE(buttonAt({15, 1}));
  EXPECT_FALSE(buttonAt({3, 3}));
  EXPECT_FALSE(buttonAt({15, 12}));
}

// A right release on the frame's border is raised on the frame itself.
TEST_F(InputTest, PictureButtonRaisesRightReleasedOnItself) {
  const ControlRef frame = find("Frame");
  show(frame, 300, 250);
  testing::releaseRight(frame);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].kind, EventKind::RightReleased);
  EXPECT_EQ(raised[0].source, frame);
}

// A disabled clone neither toggles nor raises anything; the click's press reaches the Page as
// LeftPressed, and that is the only event recorded.
TEST_F(InputTest, DisabledItemsPassInputToTheirContainer) {
  const ControlRef box = cloneControl(find("Tick"));
  show(box, 12, 155);
  setProperty(box, prop::kDisabled, 1);
  testing::click(box);
  EXPECT_EQ(getProperty(box, prop::kCheckChecked), 0);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].kind, EventKind::LeftPressed);
  EXPECT_EQ(raised[0].source, find("Page"));
}

}  // namespace
}  // namespace pixvane::toolkit
