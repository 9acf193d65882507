#include "browser/grid_view.h"

#include <cmath>

#include "browser/grid_geometry.h"

namespace pixvane::browser {
namespace {

constexpr int kFrameHeight = kCanvasHeight + kCheckBoxHeight + 2 * kFrameBorder;

double offset(const GridView& view) {
  // Before the first listing the maximum is 0 and every position is the top.
  if (view.maximum == 0) return 0.0;
  return -static_cast<double>(view.scrollRange) * static_cast<double>(view.position) /
         static_cast<double>(view.maximum);
}

// The top of cell n's focus frame in the viewport.
std::int64_t frameTop(const GridView& view, std::int32_t n) {
  const std::int32_t index = (n - 1) % kCellsPerPage;
  return pageTop(view, (n - 1) / kCellsPerPage) + kFirstCanvasTop +
         std::int64_t{kRowStep} * (index / kCellsPerRow) - kFrameBorder;
}

GridView at(GridView view, std::int64_t position) {
  view.position = position;
  return view;
}

}  // namespace

int pageTop(const GridView& view, std::int64_t page) {
  const double pageOffset =
      static_cast<double>(page) * static_cast<double>(view.firstPageHeight - kPageOverlap);
  return static_cast<int>(std::trunc(offset(view) + pageOffset));
}

// Frames move up as the position grows, so the position wanted is the last
// one at which the frame is not above the viewport, or the first at which it
// is not below it: found by halving.
std::int64_t positionShowing(const GridView& view, std::int32_t n) {
  if (view.scrollRange <= 0 || view.maximum <= 0) return view.position;
  const auto notAbove = [&](std::int64_t p) { return frameTop(at(view, p), n) >= 0; };
  const auto notBelow = [&](std::int64_t p) {
    return frameTop(at(view, p), n) + kFrameHeight <= kViewportHeight;
  };
  if (!notAbove(view.position)) {
    std::int64_t low = 0, high = view.position;  // notAbove(low) holds at the top
    while (low + 1 < high) {
      const std::int64_t middle = low + (high - low) / 2;
      (notAbove(middle) ? low : high) = middle;
    }
    return low;
  }
  if (!notBelow(view.position)) {
    std::int64_t low = view.position, high = view.maximum;  // notBelow(high) at the bottom
    while (low + 1 < high) {
      const std::int64_t middle = low + (high - low) / 2;
      (notBelow(middle) ? high : low) = middle;
    }
    return high;
  }
  return view.position;
}

}  // namespace pixvane::browser
