#include "browser/grid.h"

#include <algorithm>

#include "browser/grid_geometry.h"
#include "browser/grid_view.h"
#include "browser/selection.h"
#include "platform/shown_text.h"
#include "platform/text.h"

namespace pixvane::browser {
namespace {

using platform::Text;

struct Position {
  int left;
  int top;
};

// Where cell n's canvas goes, from the previous cell's canvas as it stands: a
// new page starts at the corner, a new row under the previous one.
Position canvasPosition(const core::AppState& state, std::int32_t n) {
  if (n % kCellsPerPage == 1) return {kFirstCanvasLeft, kFirstCanvasTop};
  const toolkit::Canvas& previous = state.cellCanvases[n - 2];
  if (n % kCellsPerRow != 1) return {previous.left() + kColumnStep, previous.top()};
  return {kFirstCanvasLeft, previous.top() + kRowStep};
}

void layOutCell(const core::AppState& state, const core::Controls& controls, std::int32_t n) {
  const toolkit::Canvas& canvas = state.cellCanvases[n - 1];
  const toolkit::CheckBox& checkBox = state.cellCheckBoxes[n - 1];
  if (n > kCellsPerPage) {
    const toolkit::Container& page = state.extraContainers[(n - 1) / kCellsPerPage - 1];
    toolkit::setParent(canvas, page);
    toolkit::setParent(checkBox, page);
  }
  const Position at = canvasPosition(state, n);
  canvas.moveTo(at.left, at.top);
  checkBox.moveTo(at.left, at.top + kCanvasHeight);
  // The catalogue keeps one name per cell; a missing one stays empty rather
  // than read past the list.
  const auto index = static_cast<std::size_t>(n - 1);
  const Text name = index < state.pictureNames.size() ? state.pictureNames[index] : Text();
  // A name can hold characters that would make its caption pass for another.
  checkBox.setCaption("(" + platform::wholeNumber(n) + ")" +
                      platform::withHiddenCharactersShown(name));
  canvas.setVisible(true);
  checkBox.setVisible(true);
  controls.progressBar.advance();
  toolkit::processEvents();
}

void setPageHeights(const core::AppState& state, const core::Controls& controls,
                    std::int32_t cellCount) {
  if (state.extraContainers.empty()) {
    const std::int64_t rows = roundUpDiv(cellCount, kCellsPerRow);
    controls.gridPage.setHeight(
        static_cast<int>(rows * kRowStep - kVisibleRowsHeight + kViewportHeight));
    return;
  }
  controls.gridPage.setHeight(kFullPageHeight);
  for (std::size_t k = 0; k + 1 < state.extraContainers.size(); ++k) {
    state.extraContainers[k].setHeight(kFullPageHeight);
  }
  const auto lastPage = static_cast<std::int32_t>(state.extraContainers.size());
  const std::int64_t rest = cellCount - std::int64_t{kCellsPerPage} * lastPage;
  const std::int64_t height =
      roundUpDiv(rest, kCellsPerRow) * kRowStep - kVisibleRowsHeight + kViewportHeight;
  state.extraContainers.back().setHeight(
      static_cast<int>(std::max<std::int64_t>(height, kViewportHeight)));
}

GridView viewOf(const core::AppState& state, const core::Controls& controls) {
  return {.position = controls.gridScrollBar.position(),
          .maximum = controls.gridScrollBar.maximum(),
          .scrollRange = state.scrollRange,
          .firstPageHeight = controls.gridPage.height()};
}

// A large grid takes long to go: the window handles its events between
// slices of its cells.
template <typename Controls>
void destroyInSlices(const Controls& controls) {
  constexpr std::size_t kControlsPerSlice = 256;
  std::size_t destroyed = 0;
  for (const auto& control : controls) {
    control.destroy();
    if (++destroyed % kControlsPerSlice == 0) toolkit::processEvents();
  }
}

}  // namespace

void resetGridView(core::AppState&, const core::Controls& controls) {
  controls.focusFrame.setVisible(false);
  controls.gridPage.setTop(0);
  controls.gridPage.setHeight(kViewportHeight);
}

void clearGrid(core::AppState& state, const core::Controls& controls) {
  destroyInSlices(state.cellCanvases);
  destroyInSlices(state.cellCheckBoxes);
  // The frame may stand in an extra page; it must not go down with it. The
  // keyboard may have shown it again since the listing hid it.
  toolkit::setParent(controls.focusFrame, controls.gridPage);
  controls.focusFrame.setVisible(false);
  // The new grid is entered at its first cell.
  state.focusedCell = 0;
  for (const toolkit::Container& page : state.extraContainers) page.destroy();
  state.cellCanvases.clear();
  state.cellCheckBoxes.clear();
  state.extraContainers.clear();
}

void layoutGrid(core::AppState& state, const core::Controls& controls) {
  const std::int32_t cellCount = std::max(state.pictureCount, 0);
  state.cellCanvases.assign(static_cast<std::size_t>(cellCount), {});
  state.cellCheckBoxes.assign(static_cast<std::size_t>(cellCount), {});

  const std::int64_t pageTotal = roundUpDiv(cellCount, kCellsPerPage);
  state.extraContainers.assign(static_cast<std::size_t>(std::max<std::int64_t>(pageTotal - 1, 0)),
                               toolkit::Container());
  // A page takes a fraction of a millisecond, and there are hundreds.
  constexpr std::size_t kPagesPerSlice = 16;
  for (std::size_t k = 0; k < state.extraContainers.size(); ++k) {
    toolkit::Container& page = state.extraContainers[k];
    page = toolkit::clone(controls.gridPage);
    page.moveTo(controls.gridPage.left(), controls.gridPage.top() + kViewportHeight);
    page.setVisible(true);
    if ((k + 1) % kPagesPerSlice == 0) toolkit::processEvents();
  }

  for (std::int32_t n = 1; n <= cellCount; ++n) {
    state.cellCanvases[n - 1] = toolkit::clone(controls.cellCanvas);
    state.cellCheckBoxes[n - 1] = toolkit::clone(controls.cellCheckBox);
    layOutCell(state, controls, n);
  }
  controls.progressBar.setPosition(0);

  state.scrollRange = roundUpDiv(cellCount, kCellsPerRow) * kRowStep - kVisibleRowsHeight;
  setPageHeights(state, controls, cellCount);

  const toolkit::ScrollBar& bar = controls.gridScrollBar;
  bar.setRange(0, cellCount);
  bar.setPosition(0);
  bar.setSteps(1, 1);
  bar.setEnabled(cellCount >= kFewestScrolledCells);
  focusGrid(state, controls);
}

void applyScrollPosition(core::AppState& state, const core::Controls& controls) {
  const GridView view = viewOf(state, controls);
  controls.gridPage.setTop(pageTop(view, 0));
  for (std::size_t k = 1; k <= state.extraContainers.size(); ++k) {
    state.extraContainers[k - 1].setTop(pageTop(view, static_cast<std::int64_t>(k)));
  }
}

// The bar is disabled while a listing rebuilds the grid, which must not
// move meanwhile; the grid's own wheel turns come here then too.
void wheelScroll(core::AppState& state, const core::Controls& controls, int notches) {
  const toolkit::ScrollBar& bar = controls.gridScrollBar;
  if (!bar.isEnabled()) return;
  bar.setPosition(std::clamp(bar.position() - notches, bar.minimum(), bar.maximum()));
  applyScrollPosition(state, controls);
}

void scrollToCell(core::AppState& state, const core::Controls& controls, std::int32_t n) {
  const toolkit::ScrollBar& bar = controls.gridScrollBar;
  if (!bar.isEnabled()) return;
  const std::int64_t position = positionShowing(viewOf(state, controls), n);
  if (position == bar.position()) return;
  bar.setPosition(position);
  applyScrollPosition(state, controls);
}

}  // namespace pixvane::browser
