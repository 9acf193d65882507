/*
 * Checks layoutGrid and scrolling. Cells are placed five to a row and 600 to a page, and pages
 * after the first go into extraContainers. The tests cover page heights, the scroll range and the
 * scroll bar's settings, wheel steps and their limits, removal of an old grid, how names show in
 * captions, and lists whose lengths disagree with the picture count.
 */
#include "browser/grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "browser/selection.h"
#include "browser/thumbnails.h"
#include "platform/encoding.h"
#include "platform/text.h"
#include "tests/browser/browser_test.h"
#include "toolkit/testing.h"

namespace pixvane::browser {
namespace {

// scrollRange is rows * 179 + 4 - 541 with rows = ceil(count / 5): one cell gives 183 - 541 =
// -358, and 1200 cells give 240 * 179 + 4 - 541 = 42423.
struct GridCase {
  std::int32_t count;
  std::int64_t gridPageHeight;
  std::vector<std::int64_t> extraPageHeights;
  std::int64_t scrollRange;
  bool scrolls;
  std::vector<std::int64_t> topsAtMaximum;  // GridPage, then each extra page
};

const GridCase kGridCases[] = {
    {1, 183, {}, -358, false, {}},
    {15, 541, {}, 0, false, {}},
    {16, 720, {}, 179, true, {-179}},
    {600, 21484, {}, 20943, true, {-20943}},
    {601, 21484, {541}, 21122, true, {-21122, -21122 + 21478}},
    {1200, 21484, {21484}, 42423, true, {-42423, -42423 + 21478}},
};

// Cells named by the geometry: five to a row, every page starting afresh.
struct CellSpot {
  std::int32_t n;
  std::int64_t left, top;
};
// Cell 6 starts the second row at 12 + 179 = 191, and cell 601 starts again at 12 on the first
// extra page.
const CellSpot kCellSpots[] = {
    {5, 676, 12}, {6, 12, 191}, {600, 676, 21313}, {601, 12, 12}, {1200, 676, 21313}};

class GridTest : public BrowserTest {
 protected:
  toolkit::Container pageOf(std::int32_t n) const {
    // Cell 600 gives page 0, the grid page, and cell 601 gives page 1, which is
    // extraContainers[0].
    const std::int32_t page = (n - 1) / 600;
    return page == 0 ? controls.gridPage : state->extraContainers.at(page - 1);
  }
};

TEST_F(GridTest, LaysOutCellsPagesAndScrollBar) {
  for (const GridCase& c : kGridCases) {
    SCOPED_TRACE(c.count);
    layOut(c.count);

    ASSERT_EQ(state->cellCanvases.size(), static_cast<std::size_t>(c.count));
    ASSERT_EQ(state->extraContainers.size(), c.extraPageHeights.size());
    for (std::int32_t n = 1; n <= c.count; ++n) {
      SCOPED_TRACE(n);
      // Within a page, left is 12 + 166 per column and top is 12 + 179 per row. Cell 7 has i = 6,
      // so it sits in column 1, row 1, at left 178 and top 191, with its check box 143 lower.
      const std::int32_t i = (n - 1) % 600;
      const std::int64_t left = 12 + 166 * (i % 5);
      const std::int64_t top = 12 + 179 * (i / 5);
      ASSERT_EQ(parentOf(canvas(n)), pageOf(n));
      ASSERT_EQ(parentOf(checkBox(n)), pageOf(n));
      ASSERT_EQ(canvas(n).left(), left);
      ASSERT_EQ(canvas(n).top(), top);
      ASSERT_EQ(checkBox(n).left(), left);
      ASSERT_EQ(checkBox(n).top(), top + 143);
      ASSERT_TRUE(canvas(n).isVisible());
      ASSERT_TRUE(checkBox(n).isVisible());
      ASSERT_EQ(checkBox(n).caption(),
                "(" + platform::wholeNumber(n) + ")p" + platform::wholeNumber(n) + ".jpg");
    }

    for (const CellSpot& spot : kCellSpots) {
      if (spot.n > c.count) continue;
      EXPECT_EQ(canvas(spot.n).left(), spot.left) << "cell " << spot.n;
      EXPECT_EQ(canvas(spot.n).top(), spot.top) << "cell " << spot.n;
    }

    EXPECT_EQ(controls.gridPage.height(), c.gridPageHeight);
    for (std::size_t k = 0; k < c.extraPageHeights.size(); ++k) {
      EXPECT_EQ(state->extraContainers[k].height(), c.extraPageHeights[k]);
      // Every extra page starts at 541, the viewport's height, just below the grid page.
      EXPECT_EQ(state->extraContainers[k].top(), 541);
      EXPECT_EQ(parentOf(state->extraContainers[k]), controls.gridViewport);
    }
    EXPECT_EQ(state->scrollRange, c.scrollRange);
    EXPECT_EQ(controls.progressBar.position(), 0);

    const toolkit::ScrollBar& bar = controls.gridScrollBar;
    // The bar counts cells, not pixels: its maximum is the cell count and both steps are 1.
    EXPECT_EQ(bar.maximum(), c.count);
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.position(), 0);
    EXPECT_EQ(bar.pageStep(), 1);
    EXPECT_EQ(bar.lineStep(), 1);
    EXPECT_EQ(bar.isEnabled(), c.scrolls);
    // The new grid has the keyboard focus, no cell framed yet.
    EXPECT_EQ(toolkit::focusedControl(), controls.gridViewport.ref());
    EXPECT_FALSE(controls.focusFrame.isVisible());
    if (!c.scrolls) continue;
    // At the bar's maximum, the grid page's top is the negated scroll range.
    toolkit::testing::dragScrollTo(bar.ref(), c.count);
    EXPECT_EQ(controls.gridPage.top(), c.topsAtMaximum[0]);
    for (std::size_t k = 0; k < state->extraContainers.size(); ++k) {
      EXPECT_EQ(state->extraContainers[k].top(), c.topsAtMaximum[k + 1]);
    }
  }
}

// Turned over the scroll bar or over the grid, wherever the focus is.
TEST_F(GridTest, WheelMovesThePositionWithinItsRange) {
  struct WheelCase {
    int start, notches, position;
  };
  // Each notch is 120 wheel units, and turning down raises the position by one per notch. The
  // position stops at 100 and at 0, as {99, -3} and {0, 1} show.
  const WheelCase cases[] = {{0, -2, 2}, {99, -3, 100}, {0, 1, 0}, {50, 4, 46}};
  layOut(100);  // maximum 100, scrollRange 20 * 179 - 537
  const toolkit::ScrollBar& bar = controls.gridScrollBar;
  // Focus is put elsewhere so the wheel must work without the grid holding focus.
  controls.userNameEdit.setFocus();
  for (const toolkit::Handle& over : {toolkit::Handle(bar), toolkit::Handle(canvas(2))}) {
    for (const WheelCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.start << " by " << c.notches);
      toolkit::testing::dragScrollTo(bar.ref(), c.start);
      toolkit::testing::turnWheel(over.ref(), c.notches * 120);
      EXPECT_EQ(bar.position(), c.position);
      EXPECT_EQ(controls.gridPage.top(),
                static_cast<std::int64_t>(std::trunc(-3043.0 * c.position / 100)));
    }
  }
}

TEST_F(GridTest, BeforeAnyListingEveryPositionIsTheTop) {
  controls.gridScrollBar.setPosition(5);
  // With no listing there is no range to scroll through, so the page stays at the top whatever the
  // bar says.
  applyScrollPosition(*state, controls);
  EXPECT_EQ(controls.gridPage.top(), 0);
}

TEST_F(GridTest, ANewListingLeavesNothingOfTheOldGrid) {
  layOut(1200);
  toolkit::testing::dragScrollTo(controls.gridScrollBar.ref(), 1200);
  // Focusing cell 601 moves the frame into the first extra page, and the new layout must take it
  // back to the grid page.
  focusCell(*state, controls, 601);
  ASSERT_EQ(parentOf(controls.focusFrame), state->extraContainers[0]);
  const std::vector<toolkit::Handle> old{state->extraContainers[0], canvas(1), checkBox(1),
                                         canvas(1200), checkBox(1200)};

  layOut(20);

  // An empty parent means the old control is gone.
  for (const toolkit::Handle& control : old) EXPECT_FALSE(parentOf(control));
  EXPECT_TRUE(state->extraContainers.empty());
  EXPECT_EQ(state->cellCanvases.size(), 20u);
  EXPECT_EQ(parentOf(controls.focusFrame), controls.gridPage);
  EXPECT_FALSE(controls.focusFrame.isVisible());
  EXPECT_EQ(controls.gridPage.top(), 0);
  // Twenty cells make four rows: 4 * 179 + 4 = 720.
  EXPECT_EQ(controls.gridPage.height(), 4 * 179 + 4);
}

// A caption shows the name as it is: what would reorder, hide or break it
// shows as "_".
TEST_F(GridTest, CaptionsShowCharactersThatChangeHowANameShows) {
  state->pictureCount = 3;
  // U+202E, U+2028, CR and LF are each shown as "_", while the Chinese characters are kept as they
  // are.
  state->pictureNames = {platform::textFromUtf8("photo\u202Egpj.exe"),
                         platform::textFromUtf8("a\u2028(99)b\r\n"),
                         platform::textFromUtf8("\u56FE\u7247.jpg")};
  layoutGrid(*state, controls);
  EXPECT_EQ(checkBox(1).caption(), "(1)photo_gpj.exe");
  EXPECT_EQ(checkBox(2).caption(), "(2)a_(99)b__");
  EXPECT_EQ(checkBox(3).caption(), platform::textFromUtf8("(3)\u56FE\u7247.jpg"));
}

// The catalogue keeps the counts equal; should they differ, nothing reads
// past a list.
TEST_F(GridTest, CountsThatDisagreeNeverReadPastAList) {
  state->pictureCount = 3;
  state->pictureNames = {"a.jpg"};
  state->pictureThumbUrls = {"http://127.0.0.1:9/1.bmp", "http://127.0.0.1:9/2.bmp"};
  state->pictureFullUrls = {"1", "2", "3", "4"};
  layoutGrid(*state, controls);
  EXPECT_EQ(checkBox(1).caption(), "(1)a.jpg");
  // Cell 3 has no name, so its caption is only its number.
  EXPECT_EQ(checkBox(3).caption(), "(3)");
  loadThumbnails(*state, controls);
  EXPECT_EQ(state->finishedWorkers.load(), 10);

  state->pictureCount = 5;
  // With pictureCount raised to 5, selectAll touches only the three cells that exist.
  selectAll(*state, controls);
  for (std::int32_t n = 1; n <= 3; ++n) EXPECT_TRUE(checkBox(n).isChecked());
  state->focusedCell = 3;
  reloadThumbnail(*state, controls);  // cell 3 has no address: nothing is fetched
  EXPECT_EQ(toolkit::testing::drawnPictureRect(canvas(3).ref()).width, 0);
}

}  // namespace
}  // namespace pixvane::browser
