#pragma once
// The main window's controls as data: kinds, captions, places, parents and
// the Tab order.

#include <string>
#include <vector>

#include "toolkit/toolkit.h"

namespace pixvane::app {

inline constexpr char kWindowTitle[] = "Pixvane v0.1";

// In creation order, parents before their children; the window comes first.
std::vector<toolkit::ControlDescription> windowControls();
// The controls that Tab visits, in order; the grid is one stop.
std::vector<std::string> tabOrder();

}  // namespace pixvane::app
