#pragma once
// Makes the control that a layout entry describes. Window thread only.

#include <memory>

#include "toolkit/controls/control.h"

namespace pixvane::toolkit {

// A control of any kind but the window, inside `parent` (none for a top menu
// item), placed and shown as `description` says; nothing when a control of that
// kind cannot stand in `parent`.
std::unique_ptr<Control> createControl(const ControlDescription& description, ControlRef ref,
                                       Control* parent);

}  // namespace pixvane::toolkit
