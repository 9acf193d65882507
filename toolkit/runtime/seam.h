#pragma once
// Where the test seam's answers are kept. Empty in the program, so real
// dialogs and menus show and endRunTime ends the process. Window thread only.

#include <functional>

#include "toolkit/testing.h"

namespace pixvane::toolkit {

testing::Responder& installedResponder();
std::function<void(int exitCode)>& installedEndHandler();

}  // namespace pixvane::toolkit
