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

}  // namespace pixvane::browser
