#include "browser/grid.h"

#include <algorithm>
#include <cmath>

#include "browser/grid_geometry.h"
#include "platform/text.h"

namespace pixvane::browser {
namespace {

using core::ControlRef;
using platform::Text;
using toolkit::getProperty;
using toolkit::setProperty;
namespace prop = toolkit::prop;

struct Position {
  std::int64_t left;
  std::int64_t top;
};

// Where cell n's canvas goes, from the previous cell's canvas as it stands: a
// new page starts at the corner, a new row under the previous one.
Position canvasPosition(const core::AppState& state, std::int32_t n) {
  if (n % kCellsPerPage == 1) return {kFirstCanvasLeft, kFirstCanvasTop};
  const ControlRef previous = state.cellCanvases[n - 2];
  if (n % kCellsPerRow != 1) {
    return {getProperty(previous, prop::kLeft) + kColumnStep, getProperty(previous, prop::kTop)};
  }
  return {kFirstCanvasLeft, getProperty(previous, prop::kTop) + kRowStep};
}

void layOutCell(const core::AppState& state, const core::Controls& controls, std::int32_t n) {
  const ControlRef canvas = state.cellCanvases[n - 1];
  const ControlRef checkBox = state.cellCheckBoxes[n - 1];
  if (n > kCellsPerPage) {
    const ControlRef page = state.extraContainers[(n - 1) / kCellsPerPage - 1];
    toolkit::setParent(canvas, page);
    toolkit::setParent(checkBox, page);
  }
  const Position at = canvasPosition(state, n);
  setProperty(canvas, prop::kLeft, at.left);
  setProperty(canvas, prop::kTop, at.top);
  setProperty(checkBox, prop::kLeft, at.left);
  setProperty(checkBox, prop::kTop, at.top + kCanvasHeight);
  // The catalogue keeps one name per cell; a missing one stays empty rather
  // than read past the list.
  const auto index = static_cast<std::size_t>(n - 1);
  const Text name = index < state.pictureNames.size() ? state.pictureNames[index] : Text();
  setProperty(checkBox, prop::kCheckCaption, "(" + platform::wholeNumber(n) + ")" + name);
  setProperty(canvas, prop::kVisible, 1);
  setProperty(checkBox, prop::kVisible, 1);
  toolkit::addToProperty(controls.progressBar, prop::kProgressPosition, 1);
  toolkit::processEvents();
}

void setPageHeights(const core::AppState& state, const core::Controls& controls,
                    std::int32_t cellCount) {
  if (state.extraContainers.empty()) {
    const std::int64_t rows = roundUpDiv(cellCount, kCellsPerRow);
    setProperty(controls.gridPage, prop::kHeight,
                rows * kRowStep - kVisibleRowsHeight + kViewportHeight);
    return;
  }
  setProperty(controls.gridPage, prop::kHeight, kFullPageHeight);
  for (std::size_t k = 0; k + 1 < state.extraContainers.size(); ++k) {
    setProperty(state.extraContainers[k], prop::kHeight, kFullPageHeight);
  }
  const auto lastPage = static_cast<std::int32_t>(state.extraContainers.size());
  const std::int64_t rest = cellCount - std::int64_t{kCellsPerPage} * lastPage;
  const std::int64_t height =
      roundUpDiv(rest, kCellsPerRow) * kRowStep - kVisibleRowsHeight + kViewportHeight;
  setProperty(state.extraContainers.back(), prop::kHeight,
              std::max<std::int64_t>(height, kViewportHeight));
}

}  // namespace

void resetGridView(core::AppState&, const core::Controls& controls) {
  setProperty(controls.focusFrame, prop::kVisible, 0);
  setProperty(controls.gridPage, prop::kTop, 0);
  setProperty(controls.gridPage, prop::kHeight, kViewportHeight);
}

void clearGrid(core::AppState& state, const core::Controls& controls) {
  for (const ControlRef canvas : state.cellCanvases) toolkit::destroyControl(canvas);
  for (const ControlRef checkBox : state.cellCheckBoxes) toolkit::destroyControl(checkBox);
  // The frame may stand in an extra page; it must not go down with it.
  toolkit::setParent(controls.focusFrame, controls.gridPage);
  for (const ControlRef page : state.extraContainers) toolkit::destroyControl(page);
  state.cellCanvases.clear();
  state.cellCheckBoxes.clear();
  state.extraContainers.clear();
}

void layoutGrid(core::AppState& state, const core::Controls& controls) {
  const std::int32_t cellCount = std::max(state.pictureCount, 0);
  state.cellCanvases.assign(static_cast<std::size_t>(cellCount), ControlRef{});
  state.cellCheckBoxes.assign(static_cast<std::size_t>(cellCount), ControlRef{});

  const std::int64_t pageTotal = roundUpDiv(cellCount, kCellsPerPage);
  state.extraContainers.assign(static_cast<std::size_t>(std::max<std::int64_t>(pageTotal - 1, 0)),
                               ControlRef{});
  for (ControlRef& page : state.extraContainers) {
    page = toolkit::cloneControl(controls.gridPage);
    setProperty(page, prop::kLeft, getProperty(controls.gridPage, prop::kLeft));
    setProperty(page, prop::kTop, getProperty(controls.gridPage, prop::kTop) + kViewportHeight);
    setProperty(page, prop::kVisible, 1);
  }

  for (std::int32_t n = 1; n <= cellCount; ++n) {
    state.cellCanvases[n - 1] = toolkit::cloneControl(controls.cellCanvas);
    state.cellCheckBoxes[n - 1] = toolkit::cloneControl(controls.cellCheckBox);
    layOutCell(state, controls, n);
  }
  setProperty(controls.progressBar, prop::kProgressPosition, 0);

  state.scrollRange = roundUpDiv(cellCount, kCellsPerRow) * kRowStep - kVisibleRowsHeight;
  setPageHeights(state, controls, cellCount);

  const ControlRef bar = controls.gridScrollBar;
  setProperty(bar, prop::kScrollMaximum, cellCount);
  setProperty(bar, prop::kScrollMinimum, 0);
  setProperty(bar, prop::kScrollPosition, 0);
  setProperty(bar, prop::kScrollPageStep, 1);
  setProperty(bar, prop::kScrollLineStep, 1);
  setProperty(bar, prop::kDisabled, cellCount < kFewestScrolledCells ? 1 : 0);
  toolkit::setFocus(bar);
}

void applyScrollPosition(core::AppState& state, const core::Controls& controls) {
  const std::int64_t position = getProperty(controls.gridScrollBar, prop::kScrollPosition);
  const std::int64_t maximum = getProperty(controls.gridScrollBar, prop::kScrollMaximum);
  // Before the first listing the maximum is 0 and every position is the top.
  const double y = maximum == 0 ? 0.0
                                : -static_cast<double>(state.scrollRange) *
                                      static_cast<double>(position) / static_cast<double>(maximum);
  setProperty(controls.gridPage, prop::kTop, static_cast<std::int64_t>(std::trunc(y)));
  const std::int64_t height = getProperty(controls.gridPage, prop::kHeight);
  for (std::size_t k = 1; k <= state.extraContainers.size(); ++k) {
    const double top = y + static_cast<double>(k) * static_cast<double>(height - kPageOverlap);
    setProperty(state.extraContainers[k - 1], prop::kTop,
                static_cast<std::int64_t>(std::trunc(top)));
  }
}

void wheelScroll(core::AppState& state, const core::Controls& controls, int notches) {
  const ControlRef bar = controls.gridScrollBar;
  const std::int64_t minimum = getProperty(bar, prop::kScrollMinimum);
  const std::int64_t maximum = getProperty(bar, prop::kScrollMaximum);
  std::int64_t position = getProperty(bar, prop::kScrollPosition) - notches;
  if (position < minimum) position = minimum;
  if (position > maximum) position = maximum;
  setProperty(bar, prop::kScrollPosition, position);
  applyScrollPosition(state, controls);
}

}  // namespace pixvane::browser
