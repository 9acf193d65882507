#include "browser/grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "browser/selection.h"
#include "browser/thumbnails.h"
#include "platform/text.h"
#include "tests/browser/browser_test.h"
#include "toolkit/testing.h"

namespace pixvane::browser {
namespace {

namespace prop = toolkit::prop;
using toolkit::testing::parentOf;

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
const CellSpot kCellSpots[] = {
    {5, 676, 12}, {6, 12, 191}, {600, 676, 21313}, {601, 12, 12}, {1200, 676, 21313}};

class GridTest : public BrowserTest {
 protected:
  core::ControlRef pageOf(std::int32_t n) const {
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
      const std::int32_t i = (n - 1) % 600;
      const std::int64_t left = 12 + 166 * (i % 5);
      const std::int64_t top = 12 + 179 * (i / 5);
      ASSERT_EQ(parentOf(canvas(n)), pageOf(n));
      ASSERT_EQ(parentOf(checkBox(n)), pageOf(n));
      ASSERT_EQ(get(canvas(n), prop::kLeft), left);
      ASSERT_EQ(get(canvas(n), prop::kTop), top);
      ASSERT_EQ(get(checkBox(n), prop::kLeft), left);
      ASSERT_EQ(get(checkBox(n), prop::kTop), top + 143);
      ASSERT_EQ(get(canvas(n), prop::kVisible), 1);
      ASSERT_EQ(get(checkBox(n), prop::kVisible), 1);
      ASSERT_EQ(toolkit::getTextProperty(checkBox(n), prop::kCheckCaption),
                "(" + platform::wholeNumber(n) + ")p" + platform::wholeNumber(n) + ".jpg");
    }

    for (const CellSpot& spot : kCellSpots) {
      if (spot.n > c.count) continue;
      EXPECT_EQ(get(canvas(spot.n), prop::kLeft), spot.left) << "cell " << spot.n;
      EXPECT_EQ(get(canvas(spot.n), prop::kTop), spot.top) << "cell " << spot.n;
    }

    EXPECT_EQ(get(controls.gridPage, prop::kHeight), c.gridPageHeight);
    for (std::size_t k = 0; k < c.extraPageHeights.size(); ++k) {
      EXPECT_EQ(get(state->extraContainers[k], prop::kHeight), c.extraPageHeights[k]);
      EXPECT_EQ(get(state->extraContainers[k], prop::kTop), 541);
      EXPECT_EQ(parentOf(state->extraContainers[k]), controls.gridViewport);
    }
    EXPECT_EQ(state->scrollRange, c.scrollRange);
    EXPECT_EQ(get(controls.progressBar, prop::kProgressPosition), 0);

    const core::ControlRef bar = controls.gridScrollBar;
    EXPECT_EQ(get(bar, prop::kScrollMaximum), c.count);
    EXPECT_EQ(get(bar, prop::kScrollMinimum), 0);
    EXPECT_EQ(get(bar, prop::kScrollPosition), 0);
    EXPECT_EQ(get(bar, prop::kScrollPageStep), 1);
    EXPECT_EQ(get(bar, prop::kScrollLineStep), 1);
    EXPECT_EQ(get(bar, prop::kDisabled), c.scrolls ? 0 : 1);
    if (!c.scrolls) continue;  // a disabled bar takes no focus
    EXPECT_EQ(toolkit::focusedControl(), bar);
    toolkit::testing::dragScrollTo(bar, c.count);
    EXPECT_EQ(get(controls.gridPage, prop::kTop), c.topsAtMaximum[0]);
    for (std::size_t k = 0; k < state->extraContainers.size(); ++k) {
      EXPECT_EQ(get(state->extraContainers[k], prop::kTop), c.topsAtMaximum[k + 1]);
    }
  }
}

TEST_F(GridTest, WheelMovesThePositionWithinItsRange) {
  struct WheelCase {
    int start, notches, position;
  };
  const WheelCase cases[] = {{0, -2, 2}, {99, -3, 100}, {0, 1, 0}, {50, 4, 46}};
  layOut(100);  // maximum 100, scrollRange 20 * 179 - 537
  const core::ControlRef bar = controls.gridScrollBar;
  for (const WheelCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " by " << c.notches);
    toolkit::testing::dragScrollTo(bar, c.start);
    toolkit::testing::turnWheel(bar, c.notches * 120);
    EXPECT_EQ(get(bar, prop::kScrollPosition), c.position);
    EXPECT_EQ(get(controls.gridPage, prop::kTop),
              static_cast<std::int64_t>(std::trunc(-3043.0 * c.position / 100)));
  }
}

TEST_F(GridTest, BeforeAnyListingEveryPositionIsTheTop) {
  toolkit::setProperty(controls.gridScrollBar, prop::kScrollPosition, 5);
  applyScrollPosition(*state, controls);
  EXPECT_EQ(get(controls.gridPage, prop::kTop), 0);
}

TEST_F(GridTest, ANewListingLeavesNothingOfTheOldGrid) {
  layOut(1200);
  toolkit::testing::dragScrollTo(controls.gridScrollBar, 1200);
  focusCell(*state, controls, canvas(601));
  ASSERT_EQ(parentOf(controls.focusFrame), state->extraContainers[0]);
  const std::vector<core::ControlRef> old{state->extraContainers[0], canvas(1), checkBox(1),
                                          canvas(1200), checkBox(1200)};

  layOut(20);

  for (const core::ControlRef control : old) EXPECT_EQ(parentOf(control), core::ControlRef{});
  EXPECT_TRUE(state->extraContainers.empty());
  EXPECT_EQ(state->cellCanvases.size(), 20u);
  EXPECT_EQ(parentOf(controls.focusFrame), controls.gridPage);
  EXPECT_EQ(get(controls.focusFrame, prop::kVisible), 0);
  EXPECT_EQ(get(controls.gridPage, prop::kTop), 0);
  EXPECT_EQ(get(controls.gridPage, prop::kHeight), 4 * 179 + 4);
}

// The catalogue keeps the counts equal; should they differ, nothing reads
// past a list.
TEST_F(GridTest, CountsThatDisagreeNeverReadPastAList) {
  state->pictureCount = 3;
  state->pictureNames = {"a.jpg"};
  state->pictureThumbUrls = {"http://127.0.0.1:9/1.bmp", "http://127.0.0.1:9/2.bmp"};
  state->pictureFullUrls = {"1", "2", "3", "4"};
  layoutGrid(*state, controls);
  EXPECT_EQ(toolkit::getTextProperty(checkBox(1), prop::kCheckCaption), "(1)a.jpg");
  EXPECT_EQ(toolkit::getTextProperty(checkBox(3), prop::kCheckCaption), "(3)");
  loadThumbnails(*state, controls);
  EXPECT_EQ(state->finishedWorkers.load(), 10);

  state->pictureCount = 5;
  selectAll(*state, controls);
  for (std::int32_t n = 1; n <= 3; ++n) EXPECT_EQ(get(checkBox(n), prop::kCheckChecked), 1);
  state->focusedCell = 3;
  reloadThumbnail(*state, controls);  // cell 3 has no address: nothing is fetched
  EXPECT_EQ(toolkit::testing::drawnPictureRect(canvas(3)).width, 0);
}

}  // namespace
}  // namespace pixvane::browser
