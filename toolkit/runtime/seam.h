#pragma once
// Where the test seam's answers are kept. Empty in the program, so real
// dialogs and menus show, endRunTime ends the process and only real
// assistive technology hears the items. Window thread only.

#include <functional>

#include "toolkit/testing.h"

class QAccessibleEvent;

namespace pixvane::toolkit {

testing::Responder& installedResponder();
std::function<void(int exitCode)>& installedEndHandler();
// Hears what the items tell assistive technology, in its place.
std::function<void(QAccessibleEvent& event)>& installedListener();

}  // namespace pixvane::toolkit
