#pragma once

#include "platform/text.h"

namespace pixvane::core {

// Window thread: hands `target`, an address or a folder, to the desktop's
// opener (PIXVANE_BROWSER) without waiting for it; whether it started is not
// reported.
void openOnDesktop(const platform::Text& target);

}  // namespace pixvane::core
