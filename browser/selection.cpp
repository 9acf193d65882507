/*
 * Maps clicks on the grid to cell numbers, keeps the focused cell and its focus frame, and runs
 * the selection commands and the context menu. Cells are numbered from 1 and sit at index n - 1 in
 * cellCanvases and cellCheckBoxes. focusCell is the one place here that sets focusedCell and moves
 * the frame, reparenting the frame to the cell's grid page. The menu handlers focus first, show
 * the menu only when not busy, and then hand the keyboard focus back through focusGrid.
 */
#include "browser/selection.h"

#include <algorithm>

#include "browser/grid_geometry.h"
#include "core/run_guard.h"
#include "core/show_message.h"
#include "platform/encoding.h"

namespace pixvane::browser {
namespace {

using namespace platform::literals;

// The number of the cell whose part `control` is (one of `parts`, standing
// `topInCell` below its canvas's top), 0 for none. A part stands where the
// layout put it, which names its index within a grid page; only the page is
// left to try, so a click costs no walk over every cell.
template <typename Part>
std::int32_t cellNumberOf(const core::AppState& state, const std::vector<Part>& parts,
                          const Part& control, int topInCell) {
  const std::int64_t left = control.left() - kFirstCanvasLeft;
  const std::int64_t top = control.top() - topInCell - kFirstCanvasTop;
  // A part left of or above the first canvas, or off the column or row step, belongs to no cell.
  // Example: a part at kFirstCanvasLeft + 2 * kColumnStep and one row step down gives column 2 and
  // index kCellsPerRow + 2.
  if (left < 0 || top < 0 || left % kColumnStep != 0 || top % kRowStep != 0) return 0;
  const std::int64_t column = left / kColumnStep;
  const std::int64_t index = top / kRowStep * kCellsPerRow + column;
  if (column >= kCellsPerRow || index >= kCellsPerPage) return 0;
  // Page 0 is GridPage, followed by one page for each extra container, hence the <=. The same
  // index recurs on every page, so the control itself is compared. Index 3 on page 2 is looked up
  // at 2 * kCellsPerPage + 3 and answers as cell at + 1.
  for (std::size_t page = 0; page <= state.extraContainers.size(); ++page) {
    const std::size_t at = page * kCellsPerPage + static_cast<std::size_t>(index);
    if (at >= parts.size()) break;
    if (parts[at] == control) return static_cast<std::int32_t>(at + 1);
  }
  return 0;
}

std::int32_t clickedCanvasCell(const core::AppState& state) {
  // A canvas's top is its cell's top, so the offset is 0; check boxes stand kCanvasHeight lower.
  return cellNumberOf(state, state.cellCanvases, toolkit::Canvas(toolkit::eventSource()), 0);
}

bool isCell(const core::AppState& state, std::int32_t n) {
  return n >= 1 && static_cast<std::size_t>(n) <= state.cellCanvases.size();
}

void setReloadShown(const core::Controls& controls, bool shown) {
  controls.reloadItem.setShown(shown);
  controls.reloadSeparator.setShown(shown);
}

void showSelectMenu(const core::AppState& state, const core::Controls& controls) {
  if (!state.busy) controls.selectMenu.popup();
}

}  // namespace

std::int32_t cellCount(const core::AppState& state) {
  // A negative pictureCount counts as 0. Example: pictureCount 30 with 24 check boxes made gives
  // 24.
  return std::min(std::max(state.pictureCount, 0),
                  static_cast<std::int32_t>(state.cellCheckBoxes.size()));
}

std::int32_t currentCell(const core::AppState& state) {
  const std::int32_t count = cellCount(state);
  if (count == 0) return 0;
  // A focusedCell of 0, or one past the count after a new, smaller album, falls back to cell 1.
  return state.focusedCell >= 1 && state.focusedCell <= count ? state.focusedCell : 1;
}

void focusCell(core::AppState& state, const core::Controls& controls, std::int32_t n) {
  if (!isCell(state, n)) return;
  const toolkit::Canvas& canvas = state.cellCanvases[n - 1];
  const toolkit::CheckBox& checkBox = state.cellCheckBoxes[n - 1];
  // An empty handle means the cell was not made, and the focus stays where it was.
  if (!canvas || !checkBox) return;
  state.focusedCell = n;
  if (!state.extraContainers.empty()) {
    // The frame's position is relative to its parent page. Example: cell kCellsPerPage + 1 gives
    // page 1, the first extra container.
    const std::int32_t page = (n - 1) / kCellsPerPage;
    toolkit::setParent(controls.focusFrame,
                       page == 0 ? controls.gridPage : state.extraContainers[page - 1]);
  }
  // The frame reaches kFrameBorder beyond the canvas to the left and above.
  controls.focusFrame.moveTo(canvas.left() - kFrameBorder, canvas.top() - kFrameBorder);
  controls.focusFrame.setVisible(true);
  checkBox.setFocus();
}

void focusGrid(core::AppState& state, const core::Controls& controls) {
  // A hidden frame means no cell holds the keyboard focus, even though focusedCell keeps its
  // number.
  const std::int32_t n = controls.focusFrame.isVisible() ? state.focusedCell : 0;
  if (isCell(state, n) && state.cellCheckBoxes[n - 1]) {
    state.cellCheckBoxes[n - 1].setFocus();
  } else {
    controls.gridViewport.setFocus();
  }
}

void showCellMenu(core::AppState& state, const core::Controls& controls, std::int32_t n,
                  MenuPlace place) {
  focusCell(state, controls, n);
  // The reload entry needs a cell; gridRightReleased hides it again.
  setReloadShown(controls, true);
  if (place == MenuPlace::AtPointer) {
    showSelectMenu(state, controls);
  } else if (!state.busy && isCell(state, n)) {
    controls.selectMenu.popupAt(state.cellCanvases[n - 1]);
  }
  // A command of the menu may have laid out a new grid.
  focusGrid(state, controls);
}

void selectAll(core::AppState& state, const core::Controls&) {
  // cellCount bounds the loop, so check boxes past pictureCount are never touched.
  for (std::int32_t i = 0; i < cellCount(state); ++i) {
    state.cellCheckBoxes[i].setChecked(true);
  }
}

void selectNone(core::AppState& state, const core::Controls&) {
  for (std::int32_t i = 0; i < cellCount(state); ++i) {
    state.cellCheckBoxes[i].setChecked(false);
  }
}

void invertSelection(core::AppState& state, const core::Controls&) {
  for (std::int32_t i = 0; i < cellCount(state); ++i) {
    const toolkit::CheckBox& checkBox = state.cellCheckBoxes[i];
    checkBox.setChecked(!checkBox.isChecked());
  }
}

void refreshPictures(core::AppState& state, const core::Controls&,
                     const std::function<void()>& listPictures) {
  // Listing again while a run holds the state would overwrite the lists that run still reads.
  if (state.busy) {
    core::showMessage("程序正忙，请稍后再刷新。"_gbk);
    return;
  }
  listPictures();
}

void canvasLeftPressed(core::AppState& state, const core::Controls& controls) {
  focusCell(state, controls, clickedCanvasCell(state));
}

void canvasRightReleased(core::AppState& state, const core::Controls& controls) {
  showCellMenu(state, controls, clickedCanvasCell(state), MenuPlace::AtPointer);
}

// The check box has already changed its checked state.
void checkBoxClicked(core::AppState& state, const core::Controls& controls) {
  const toolkit::CheckBox checkBox(toolkit::eventSource());
  focusCell(state, controls, cellNumberOf(state, state.cellCheckBoxes, checkBox, kCanvasHeight));
}

void gridPageLeftPressed(core::AppState& state, const core::Controls& controls) {
  // A click on the page's empty space drops the frame, so focusGrid falls back to the viewport.
  controls.focusFrame.setVisible(false);
  focusGrid(state, controls);
}

void gridRightReleased(core::AppState& state, const core::Controls& controls) {
  // A right click outside a cell has no cell to reload.
  setReloadShown(controls, false);
  showSelectMenu(state, controls);
  focusGrid(state, controls);
}

}  // namespace pixvane::browser
