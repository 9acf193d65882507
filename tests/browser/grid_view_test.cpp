#include "browser/grid_view.h"

#include <gtest/gtest.h>

namespace pixvane::browser {
namespace {

constexpr int kFrameHeight = 175;
constexpr int kViewportHeight = 541;

// Grids as layoutGrid leaves them: the maximum is the cell count.
struct Grid {
  std::int32_t cells;
  std::int64_t scrollRange;
  std::int64_t firstPageHeight;
};
const Grid kGrids[] = {{16, 179, 720}, {23, 358, 899}, {1201, 240 * 179 + 179 - 537, 21484}};

std::int64_t frameTop(const GridView& view, std::int32_t n) {
  const std::int32_t index = (n - 1) % 600;
  return pageTop(view, (n - 1) / 600) + 12 + 179 * (index / 5) - 6;
}

bool shows(const GridView& view, std::int32_t n) {
  const std::int64_t top = frameTop(view, n);
  return top >= 0 && top + kFrameHeight <= kViewportHeight;
}

// From every position, every cell is brought into view by the least move.
TEST(GridView, PositionShowingBringsTheCellIntoViewByTheLeastMove) {
  for (const Grid& grid : kGrids) {
    SCOPED_TRACE(grid.cells);
    const std::int32_t step = grid.cells > 100 ? 37 : 1;
    for (std::int64_t from = 0; from <= grid.cells; from += step) {
      GridView view{from, grid.cells, grid.scrollRange, grid.firstPageHeight};
      for (std::int32_t n = 1; n <= grid.cells; n += step) {
        const std::int64_t to = positionShowing(view, n);
        ASSERT_GE(to, 0);
        ASSERT_LE(to, grid.cells);
        GridView moved = view;
        moved.position = to;
        ASSERT_TRUE(shows(moved, n)) << "cell " << n << " from " << from << " at " << to;
        if (to == from) continue;
        moved.position = to < from ? to + 1 : to - 1;  // one step less
        ASSERT_FALSE(shows(moved, n)) << "cell " << n << " from " << from << " at " << to;
      }
    }
  }
}

TEST(GridView, AGridThatDoesNotScrollStaysWhereItIs) {
  const GridView fewRows{0, 15, 0, 541};
  EXPECT_EQ(positionShowing(fewRows, 15), 0);
  const GridView beforeAnyListing{5, 0, 0, 541};
  EXPECT_EQ(positionShowing(beforeAnyListing, 1), 5);
  EXPECT_EQ(pageTop(beforeAnyListing, 0), 0);
}

// Each page's top is truncated by itself from the same offset.
TEST(GridView, PageTopsAtTheMaximum) {
  const GridView view{1200, 1200, 42423, 21484};
  EXPECT_EQ(pageTop(view, 0), -42423);
  EXPECT_EQ(pageTop(view, 1), -42423 + 21478);
}

}  // namespace
}  // namespace pixvane::browser
