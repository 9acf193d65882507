#pragma once
// The main window: its layout as data, its handlers bound to the state.

#include <string>
#include <vector>

#include "core/app_state.h"
#include "toolkit/toolkit.h"

namespace pixvane::app {

// Window thread: loads the main window; its Created event (initMainWindow)
// has run when this returns. Returns what keeps the window from working (an
// unknown parent or binding, a control the commands need that the layout
// lacks), each by name; the program must not start then.
std::vector<std::string> openMainWindow(core::AppState& state);

}  // namespace pixvane::app
