#pragma once
// The grid from the keyboard: its keys move the current cell, tick, select
// all and open the menu. Window thread only.

#include "core/app_state.h"
#include "core/controls.h"
#include "toolkit/toolkit.h"

namespace pixvane::browser {

// Where `key` takes the current cell n of a grid of `count` cells, five to a
// row: Left and Right by a cell, Up and Down by a row, Page Up and Page Down
// by a screen of three rows, Home and End to the first and the last cell.
// The rows go no further than the first and the last, in the same column, or
// to the last cell where the last row ends before that column. 0 for a key
// that moves nothing.
std::int32_t cellAfterKey(std::int32_t n, std::int32_t count, toolkit::Key key);

// A key pressed while the grid has the focus. When the grid itself raised it
// (no cell is framed yet), a moving key or Space only frames the current cell.
void gridKeyPressed(core::AppState& state, const core::Controls& controls,
                    const toolkit::Event& key);
// Tab has brought the focus to the grid: its current cell takes it, in view.
void gridFocusEntered(core::AppState& state, const core::Controls& controls);

}  // namespace pixvane::browser
