#pragma once
// Focus frame, selection commands and the context menu. Window thread only;
// every handler ends by giving GridScrollBar the focus.

#include <functional>

#include "core/app_state.h"
#include "core/controls.h"

namespace pixvane::browser {

void focusCell(core::AppState& state, const core::Controls& controls,
               const toolkit::Canvas& canvas);
// Pops up SelectMenu unless busy.
void showSelectMenu(core::AppState& state, const core::Controls& controls);
void selectAll(core::AppState& state, const core::Controls& controls);
void selectNone(core::AppState& state, const core::Controls& controls);
void invertSelection(core::AppState& state, const core::Controls& controls);
// Refused with "程序正忙，请稍后再刷新。" while busy; otherwise lists the pictures again.
void refreshPictures(core::AppState& state, const core::Controls& controls,
                     const std::function<void()>& listPictures);

// The grid's event handlers as the window binds them.
void canvasLeftPressed(core::AppState& state, const core::Controls& controls);
void canvasRightReleased(core::AppState& state, const core::Controls& controls);
void gridPageLeftPressed(core::AppState& state, const core::Controls& controls);
void gridRightReleased(core::AppState& state,
                       const core::Controls& controls);  // page, frame, check box
void focusScrollBar(const core::Controls& controls);     // frame or check box clicked

}  // namespace pixvane::browser
