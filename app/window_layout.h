#pragma once
// The main window's controls as data: kinds, captions, places and parents.

#include <vector>

#include "toolkit/toolkit.h"

namespace pixvane::app {

inline constexpr char kWindowTitle[] = "Pixvane v0.1";

// In creation order, parents before their children; the window comes first.
std::vector<toolkit::ControlDescription> windowControls();

}  // namespace pixvane::app
