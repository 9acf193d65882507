#pragma once
// The current cell and its focus frame, the selection commands and the
// context menu. Window thread only; every handler ends with the keyboard
// focus in the grid.

#include <functional>

#include "core/app_state.h"
#include "core/controls.h"

namespace pixvane::browser {

// Cells 1 to pictureCount, never past the cells that exist.
std::int32_t cellCount(const core::AppState& state);
// The cell that has or gets the grid's keyboard focus: the focused cell, or
// the first when none is; 0 for a grid without cells.
std::int32_t currentCell(const core::AppState& state);
// Makes cell n the focused cell, draws the focus frame around it and gives
// its check box the keyboard focus. Nothing for a cell not made yet.
void focusCell(core::AppState& state, const core::Controls& controls, std::int32_t n);
// Gives the grid the keyboard focus: to the focused cell while the frame
// shows it, else to the grid itself, where the next key frames the current cell.
void focusGrid(core::AppState& state, const core::Controls& controls);

// Where a menu opens: at the pointer for a click, at the cell for a key.
enum class MenuPlace { AtPointer, AtCell };
// The menu of cell n, with 重新载入, unless busy; n is focused first.
void showCellMenu(core::AppState& state, const core::Controls& controls, std::int32_t n,
                  MenuPlace place);
void selectAll(core::AppState& state, const core::Controls& controls);
void selectNone(core::AppState& state, const core::Controls& controls);
void invertSelection(core::AppState& state, const core::Controls& controls);
// Refused with "程序正忙，请稍后再刷新。" while busy; otherwise lists the pictures again.
void refreshPictures(core::AppState& state, const core::Controls& controls,
                     const std::function<void()>& listPictures);

// The grid's mouse handlers as the window binds them.
void canvasLeftPressed(core::AppState& state, const core::Controls& controls);
void canvasRightReleased(core::AppState& state, const core::Controls& controls);
void checkBoxClicked(core::AppState& state, const core::Controls& controls);  // or Space
void gridPageLeftPressed(core::AppState& state, const core::Controls& controls);
void gridRightReleased(core::AppState& state,
                       const core::Controls& controls);  // page, frame, check box

}  // namespace pixvane::browser
