#pragma once
// The main window: its layout as data, its handlers bound to the state.

#include "app/core/app_state.h"
#include "toolkit/toolkit.h"

namespace pixvane::app {

// Window thread: loads the main window; its Created event (initMainWindow)
// has run when this returns.
void openMainWindow(core::AppState& state);

}  // namespace pixvane::app
