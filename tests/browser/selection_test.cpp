/*
 * Tests for choosing cells in the picture grid: a click moves the focus frame across grid pages, a
 * right click opens a menu that offers reload only from a canvas, a busy state suppresses that
 * menu, menu commands set the check boxes, and refresh is refused while busy. The SelectionTest
 * fixture builds on BrowserTest and uses its shared state, controls, shownMenus, menuChoice and
 * messages.
 */
#include "browser/selection.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/browser/browser_test.h"
#include "toolkit/testing.h"

namespace pixvane::browser {
namespace {

using toolkit::ControlRef;
using toolkit::findControl;

class SelectionTest : public BrowserTest {
 protected:
  // The frame's left and top are relative to the grid page that holds it, so the parent page is
  // checked first.
  void expectFrameAt(const toolkit::Container& page, int left, int top) {
    EXPECT_EQ(parentOf(controls.focusFrame), page);
    EXPECT_EQ(controls.focusFrame.left(), left);
    EXPECT_EQ(controls.focusFrame.top(), top);
    EXPECT_TRUE(controls.focusFrame.isVisible());
  }

  // Gives the expected menu in order; the reload item and its separator lead it only when
  // withReload is set.
  std::vector<ControlRef> menuItems(bool withReload) const {
    std::vector<ControlRef> items;
    if (withReload) items = {controls.reloadItem.ref(), controls.reloadSeparator.ref()};
    for (const char* name : {"SelectAllItem", "SelectNoneItem", "InvertItem", "RefreshSeparator",
                             "RefreshItem", "StopSeparator", "StopItem"}) {
      items.push_back(findControl(name));
    }
    return items;
  }
};

TEST_F(SelectionTest, FocusFrameFollowsTheClickedCellAcrossGridPages) {
  struct Step {
    int scrollTo;
    std::int32_t cell;
    bool extraPage;
    int left, top;
  };
  // Pages hold 600 cells in five columns, 166 apart, with rows 179 apart and a 6 margin. Cell 7
  // (row 1, column 1) is at 172,185. Cell 601 starts the first extra page at 6,6. Cell 3 (row 0,
  // column 2) is at 338,6.
  const Step steps[] = {{0, 7, false, 172, 185}, {601, 601, true, 6, 6}, {0, 3, false, 338, 6}};
  layOut(601);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.cell);
    toolkit::testing::dragScrollTo(controls.gridScrollBar.ref(), step.scrollTo);
    toolkit::testing::pressLeft(canvas(step.cell).ref());
    EXPECT_EQ(state->focusedCell, step.cell);
    expectFrameAt(step.extraPage ? state->extraContainers[0] : controls.gridPage, step.left,
                  step.top);
    EXPECT_EQ(toolkit::focusedControl(), checkBox(step.cell).ref());
  }
}

TEST_F(SelectionTest, MenuOffersReloadOnlyFromACanvas) {
  struct Case {
    const char* what;
    ControlRef source;
    bool withReload;
  };
  layOut(16);
  const Case cases[] = {{"canvas 7", canvas(7).ref(), true},
                        {"check box 7", checkBox(7).ref(), false},
                        {"grid page", controls.gridPage.ref(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shownMenus.clear();
    // The grid page case passes only because the earlier cases already left cell 7 current, so the
    // order of the cases matters.
    toolkit::testing::releaseRight(c.source);
    ASSERT_EQ(shownMenus.size(), 1u);
    EXPECT_EQ(shownMenus[0], menuItems(c.withReload));
    EXPECT_EQ(state->focusedCell, 7);
    expectFrameAt(controls.gridPage, 172, 185);
    EXPECT_EQ(toolkit::focusedControl(), checkBox(7).ref());
  }

  // The frame goes, and with it the cell's focus: the grid itself has it.
  toolkit::testing::pressLeft(controls.gridPage.ref());
  EXPECT_FALSE(controls.focusFrame.isVisible());
  // Hiding the frame keeps the remembered cell.
  EXPECT_EQ(state->focusedCell, 7);
  EXPECT_EQ(toolkit::focusedControl(), controls.gridViewport.ref());
  toolkit::testing::pressLeft(canvas(6).ref());
  // Cell 6 starts row 1, so its frame sits at 6,185.
  expectFrameAt(controls.gridPage, 6, 185);
}

TEST_F(SelectionTest, WhileBusyARightClickFocusesTheCellButOpensNoMenu) {
  layOut(16);
  state->busy = true;
  toolkit::testing::releaseRight(canvas(7).ref());
  // The second right click leaves cell 7 current.
  toolkit::testing::releaseRight(checkBox(2).ref());
  EXPECT_TRUE(shownMenus.empty());
  EXPECT_EQ(state->focusedCell, 7);
  expectFrameAt(controls.gridPage, 172, 185);
  EXPECT_EQ(toolkit::focusedControl(), checkBox(7).ref());
}

TEST_F(SelectionTest, MenuCommandsSetTheCheckBoxes) {
  struct Case {
    const char* item;
    std::vector<bool> checked;
  };
  const Case cases[] = {{"SelectAllItem", {true, true, true, true}},
                        {"SelectNoneItem", {false, false, false, false}},
                        {"InvertItem", {false, true, false, true}}};
  layOut(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    for (std::int32_t n = 1; n <= 4; ++n) checkBox(n).setChecked(false);
    // Ticks cells 1 and 3, so inverting gives false, true, false, true.
    toolkit::testing::click(checkBox(1).ref());
    toolkit::testing::click(checkBox(3).ref());
    // Picks the menu item by name in place of a user's choice.
    menuChoice = [&c](const std::vector<ControlRef>&) { return findControl(c.item); };
    toolkit::testing::releaseRight(checkBox(4).ref());
    for (std::int32_t n = 1; n <= 4; ++n) {
      EXPECT_EQ(checkBox(n).isChecked(), c.checked[n - 1]) << "cell " << n;
    }
  }
}

TEST_F(SelectionTest, RefreshIsRefusedWhileBusy) {
  for (const bool busy : {true, false}) {
    SCOPED_TRACE(busy);
    messages.clear();
    state->busy = busy;
    int listings = 0;
    // The callback counts listings; when busy there is none, only one information message.
    refreshPictures(*state, controls, [&listings] { ++listings; });
    EXPECT_EQ(listings, busy ? 0 : 1);
    if (busy) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].text, "程序正忙，请稍后再刷新。");
      EXPECT_EQ(messages[0].caption, "提示");
      EXPECT_EQ(messages[0].icon, toolkit::Icon::Information);
    } else {
      EXPECT_TRUE(messages.empty());
    }
  }
}

}  // namespace
}  // namespace pixvane::browser
