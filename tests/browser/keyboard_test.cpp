#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/browser/browser_test.h"
#include "toolkit/testing.h"

namespace pixvane::browser {
namespace {

using toolkit::ControlRef;
using toolkit::Key;
using toolkit::KeyModifiers;
namespace testing = toolkit::testing;

constexpr int kFrameHeight = 175;
constexpr int kViewportHeight = 541;

class KeyboardTest : public BrowserTest {
 protected:
  toolkit::Container pageOf(std::int32_t n) const {
    const std::int32_t page = (n - 1) / 600;
    return page == 0 ? controls.gridPage : state->extraContainers.at(page - 1);
  }

  // Cell n is current as a person and assistive technology meet it: it has
  // the keyboard focus and the frame, in view.
  void expectCurrent(std::int32_t n) const {
    EXPECT_EQ(state->focusedCell, n);
    EXPECT_EQ(toolkit::focusedControl(), checkBox(n).ref());
    EXPECT_TRUE(testing::accessibleFocused(checkBox(n).ref()));
    const toolkit::PictureButton& frame = controls.focusFrame;
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(parentOf(frame), pageOf(n));
    EXPECT_EQ(frame.left(), canvas(n).left() - 6);
    EXPECT_EQ(frame.top(), canvas(n).top() - 6);
    const int top = parentOf(frame).top() + frame.top();
    EXPECT_GE(top, 0);
    EXPECT_LE(top + kFrameHeight, kViewportHeight);
  }

  // The commands enabled as after a listing, the focus in the user name.
  void asAfterAListing() const {
    for (const toolkit::Button& button :
         {controls.listPicturesButton, controls.downloadSelectedButton,
          controls.downloadAllButton}) {
      button.setEnabled(true);
    }
    controls.userNameEdit.setFocus();
  }

  std::vector<ControlRef> menuWithReload() const {
    std::vector<ControlRef> items{controls.reloadItem.ref(), controls.reloadSeparator.ref()};
    for (const char* name : {"SelectAllItem", "SelectNoneItem", "InvertItem", "RefreshSeparator",
                             "RefreshItem", "StopSeparator", "StopItem"}) {
      items.push_back(toolkit::findControl(name));
    }
    return items;
  }
};

// 23 cells: four full rows and a last one of three.
TEST_F(KeyboardTest, EachKeyMovesTheCurrentCell) {
  struct Case {
    std::int32_t from;
    Key key;
    std::int32_t to;
  };
  const Case cases[] = {
      {1, Key::Right, 2},     {23, Key::Right, 23},    {6, Key::Left, 5},
      {1, Key::Left, 1},      {3, Key::Down, 8},       {18, Key::Down, 23},
      {20, Key::Down, 23},    {22, Key::Down, 22},     {9, Key::Up, 4},
      {4, Key::Up, 4},        {12, Key::Home, 1},      {2, Key::End, 23},
      {2, Key::PageDown, 17}, {12, Key::PageDown, 22}, {10, Key::PageDown, 23},
      {17, Key::PageUp, 2},   {9, Key::PageUp, 4},
  };
  layOut(23);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " key " << static_cast<int>(c.key));
    testing::pressLeft(canvas(c.from).ref());  // a click makes the cell current
    testing::tapKey(c.key);
    expectCurrent(c.to);
  }
}

// 1201 cells: the last one alone on a third grid page.
TEST_F(KeyboardTest, KeysScrollAcrossGridPagesToKeepTheCellInView) {
  struct Step {
    std::int32_t clicked;  // 0: none
    Key key;
    std::int32_t to;
  };
  const Step steps[] = {
      {0, Key::Home, 1},     {0, Key::End, 1201},     {0, Key::PageUp, 1186},
      {0, Key::Up, 1181},    {0, Key::Home, 1},       {596, Key::Down, 601},
      {0, Key::Up, 596},     {0, Key::Right, 597},    {591, Key::PageDown, 606},
      {0, Key::PageUp, 591}, {1200, Key::Down, 1201},
  };
  layOut(1201);  // the grid has the focus: its first key frames cell 1
  for (const Step& step : steps) {
    SCOPED_TRACE(::testing::Message() << step.to);
    if (step.clicked != 0) testing::pressLeft(canvas(step.clicked).ref());
    testing::tapKey(step.key);
    expectCurrent(step.to);
  }
  testing::tapKey(Key::Home);
  EXPECT_EQ(controls.gridScrollBar.position(), 0);
}

// Until a cell is framed, the grid itself has the focus: after a listing,
// and after a press on empty grid space. Its first key frames the current cell.
TEST_F(KeyboardTest, TheFirstKeyFramesTheCurrentCell) {
  struct Case {
    std::int32_t clicked;  // then a press on empty grid space; 0: none
    Key key;
    std::int32_t framed;
  };
  const Case cases[] = {{0, Key::Right, 1},
                        {0, Key::Space, 1},
                        {0, Key::End, 1},
                        {7, Key::Down, 7},
                        {7, Key::Space, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.clicked << " key " << static_cast<int>(c.key));
    layOut(16);  // the middle of its page, where the press lands, is empty space
    if (c.clicked != 0) {
      testing::pressLeft(canvas(c.clicked).ref());
      testing::pressLeft(controls.gridPage.ref());
    }
    EXPECT_FALSE(controls.focusFrame.isVisible());
    EXPECT_EQ(toolkit::focusedControl(), controls.gridViewport.ref());
    testing::tapKey(c.key);
    expectCurrent(c.framed);
    EXPECT_FALSE(checkBox(c.framed).isChecked());
  }
}

TEST_F(KeyboardTest, SpaceTicksTheCurrentCellAndCtrlASelectsAll) {
  layOut(8);
  testing::tapKey(Key::Right);
  testing::tapKey(Key::Right);
  std::vector<bool> ticks;
  for (int press = 0; press < 3; ++press) {
    testing::tapKey(Key::Space);
    ticks.push_back(checkBox(2).isChecked());
  }
  EXPECT_EQ(ticks, (std::vector<bool>{true, false, true}));
  EXPECT_FALSE(checkBox(1).isChecked());
  expectCurrent(2);

  testing::click(checkBox(6).ref());  // a click makes its cell current too
  EXPECT_TRUE(checkBox(6).isChecked());
  expectCurrent(6);

  testing::tapKey(Key{'A'});  // without Ctrl, nothing
  EXPECT_FALSE(checkBox(1).isChecked());
  testing::tapKey(Key{'A'}, {.control = true});
  for (std::int32_t n = 1; n <= 8; ++n) EXPECT_TRUE(checkBox(n).isChecked()) << "cell " << n;
  expectCurrent(6);
}

TEST_F(KeyboardTest, TheMenuKeyAndShiftF10OpenTheMenuOfTheCurrentCell) {
  struct Case {
    Key key;
    KeyModifiers modifiers;
    bool opens;
  };
  const Case cases[] = {
      {Key::Apps, {}, true}, {Key::F10, {.shift = true}, true}, {Key::F10, {}, false}};
  layOut(16);
  const ControlRef selectAllItem = toolkit::findControl("SelectAllItem");
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    shownMenus.clear();
    for (std::int32_t n = 1; n <= 16; ++n) checkBox(n).setChecked(false);
    testing::pressLeft(canvas(7).ref());
    testing::tapKey(Key::Down);
    menuChoice = [selectAllItem](const std::vector<ControlRef>&) { return selectAllItem; };
    testing::tapKey(c.key, c.modifiers);
    ASSERT_EQ(shownMenus.size(), c.opens ? 1u : 0u);
    if (c.opens) {
      EXPECT_EQ(shownMenus[0], menuWithReload());
    }
    EXPECT_EQ(checkBox(1).isChecked(), c.opens);
    expectCurrent(12);
  }

  shownMenus.clear();
  state->busy = true;  // as for a right click
  testing::tapKey(Key::Apps);
  EXPECT_TRUE(shownMenus.empty());
}

TEST_F(KeyboardTest, TabEntersTheGridAtItsCurrentCell) {
  layOut(40);
  asAfterAListing();
  for (int press = 0; press < 4; ++press) testing::tapKey(Key::Tab);
  expectCurrent(1);  // a new grid starts at its first cell
  for (int press = 0; press < 7; ++press) testing::tapKey(Key::Down);
  expectCurrent(36);
  testing::tapKey(Key::Tab);
  EXPECT_EQ(toolkit::focusedControl(), controls.downloadSelectedButton.ref());
  toolkit::testing::turnWheel(controls.gridScrollBar.ref(), 40 * 120);  // back to the top
  testing::tapKey(Key::Tab, {.shift = true});
  expectCurrent(36);
  testing::tapKey(Key::Tab, {.shift = true});
  EXPECT_EQ(toolkit::focusedControl(), controls.listPicturesButton.ref());
}

TEST_F(KeyboardTest, AssistiveTechnologyHearsTheMovesAndTheTicks) {
  using Kind = testing::Announcement::Kind;
  layOut(10);
  testing::listenAsAssistiveTechnology();
  for (const Key key : {Key::Right, Key::Right, Key::Space}) {
    testing::tapKey(key);
    toolkit::processEvents();
  }
  EXPECT_EQ(testing::announcements(),
            (std::vector<testing::Announcement>{{Kind::Focus, "(1)p1.jpg", false},
                                                {Kind::Focus, "(2)p2.jpg", false},
                                                {Kind::Checked, "(2)p2.jpg", true}}));
  EXPECT_EQ(testing::accessibleName(checkBox(2).ref()), "(2)p2.jpg");
  EXPECT_TRUE(testing::accessibleFocused(checkBox(2).ref()));
  EXPECT_FALSE(testing::accessibleFocused(checkBox(1).ref()));
}

}  // namespace
}  // namespace pixvane::browser
