#include "browser/selection.h"

#include <algorithm>

#include "browser/grid_geometry.h"
#include "core/run_guard.h"
#include "core/show_message.h"
#include "platform/encoding.h"

namespace pixvane::browser {
namespace {

using namespace platform::literals;

// The number of the cell whose canvas is `canvas`, 0 for none. A canvas
// stands where the layout put it, which names its index within a grid page;
// only the page is left to try, so a click costs no walk over every cell.
std::int32_t cellNumberOf(const core::AppState& state, const toolkit::Canvas& canvas) {
  const std::int64_t left = canvas.left() - kFirstCanvasLeft;
  const std::int64_t top = canvas.top() - kFirstCanvasTop;
  if (left < 0 || top < 0 || left % kColumnStep != 0 || top % kRowStep != 0) return 0;
  const std::int64_t column = left / kColumnStep;
  const std::int64_t index = top / kRowStep * kCellsPerRow + column;
  if (column >= kCellsPerRow || index >= kCellsPerPage) return 0;
  for (std::size_t page = 0; page <= state.extraContainers.size(); ++page) {
    const std::size_t at = page * kCellsPerPage + static_cast<std::size_t>(index);
    if (at >= state.cellCanvases.size()) break;
    if (state.cellCanvases[at] == canvas) return static_cast<std::int32_t>(at + 1);
  }
  return 0;
}

// Cells 1 to pictureCount, never past the cells that exist.
std::size_t selectableCount(const core::AppState& state) {
  return std::min(static_cast<std::size_t>(std::max(state.pictureCount, 0)),
                  state.cellCheckBoxes.size());
}

void setReloadShown(const core::Controls& controls, bool shown) {
  controls.reloadItem.setShown(shown);
  controls.reloadSeparator.setShown(shown);
}

}  // namespace

void focusCell(core::AppState& state, const core::Controls& controls,
               const toolkit::Canvas& canvas) {
  const std::int32_t n = cellNumberOf(state, canvas);
  if (n != 0) {
    state.focusedCell = n;
    if (!state.extraContainers.empty()) {
      const std::int32_t page = (n - 1) / kCellsPerPage;
      toolkit::setParent(controls.focusFrame,
                         page == 0 ? controls.gridPage : state.extraContainers[page - 1]);
    }
  }
  controls.focusFrame.moveTo(canvas.left() - kFrameBorder, canvas.top() - kFrameBorder);
  controls.focusFrame.setVisible(true);
}

void showSelectMenu(core::AppState& state, const core::Controls& controls) {
  if (state.busy) return;
  controls.selectMenu.popup();
}

void selectAll(core::AppState& state, const core::Controls&) {
  for (std::size_t i = 0; i < selectableCount(state); ++i) {
    state.cellCheckBoxes[i].setChecked(true);
  }
}

void selectNone(core::AppState& state, const core::Controls&) {
  for (std::size_t i = 0; i < selectableCount(state); ++i) {
    state.cellCheckBoxes[i].setChecked(false);
  }
}

void invertSelection(core::AppState& state, const core::Controls&) {
  for (std::size_t i = 0; i < selectableCount(state); ++i) {
    const toolkit::CheckBox& checkBox = state.cellCheckBoxes[i];
    checkBox.setChecked(!checkBox.isChecked());
  }
}

void refreshPictures(core::AppState& state, const core::Controls&,
                     const std::function<void()>& listPictures) {
  if (state.busy) {
    core::showMessage("程序正忙，请稍后再刷新。"_gbk);
    return;
  }
  listPictures();
}

void canvasLeftPressed(core::AppState& state, const core::Controls& controls) {
  focusCell(state, controls, toolkit::Canvas(toolkit::eventSource()));
  focusScrollBar(controls);
}

void canvasRightReleased(core::AppState& state, const core::Controls& controls) {
  focusCell(state, controls, toolkit::Canvas(toolkit::eventSource()));
  setReloadShown(controls, true);
  showSelectMenu(state, controls);
  focusScrollBar(controls);
}

void gridPageLeftPressed(core::AppState&, const core::Controls& controls) {
  controls.focusFrame.setVisible(false);
  focusScrollBar(controls);
}

void gridRightReleased(core::AppState& state, const core::Controls& controls) {
  setReloadShown(controls, false);
  showSelectMenu(state, controls);
  focusScrollBar(controls);
}

void focusScrollBar(const core::Controls& controls) { controls.gridScrollBar.setFocus(); }

}  // namespace pixvane::browser
