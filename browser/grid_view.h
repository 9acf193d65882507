#pragma once
// Where the grid pages stand for a scroll position, and the position that
// brings a cell into view: pure rules.

#include <cstdint>

namespace pixvane::browser {

// The scroll bar and the first grid page as they stand.
struct GridView {
  std::int64_t position = 0;
  std::int64_t maximum = 0;
  std::int64_t scrollRange = 0;
  std::int64_t firstPageHeight = 0;  // GridPage's; later pages start its height - 6 apart
};

// The top of grid page `page` (0: GridPage) in the viewport. Each page's top
// is truncated by itself from the same unrounded offset.
int pageTop(const GridView& view, std::int64_t page);

// The position nearest to the view's at which cell n's focus frame stands
// wholly in the viewport; the view's own when it already does or the grid
// does not scroll.
std::int64_t positionShowing(const GridView& view, std::int32_t n);

}  // namespace pixvane::browser
