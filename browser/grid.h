#pragma once
// The grid: five cells a row, 600 cells a grid page, pages moved together by
// GridScrollBar. Window thread only.

#include "core/app_state.h"
#include "core/controls.h"

namespace pixvane::browser {

void resetGridView(core::AppState& state, const core::Controls& controls);
void clearGrid(core::AppState& state, const core::Controls& controls);
void layoutGrid(core::AppState& state, const core::Controls& controls);
void applyScrollPosition(core::AppState& state, const core::Controls& controls);
void wheelScroll(core::AppState& state, const core::Controls& controls, int notches);
// Scrolls as little as shows cell n whole, or not at all while the scroll
// bar is disabled (a listing is rebuilding the grid).
void scrollToCell(core::AppState& state, const core::Controls& controls, std::int32_t n);

}  // namespace pixvane::browser
