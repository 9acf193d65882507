/*
 * Launches the configured browser program with the target as its argument.
 */
#include "core/desktop_opener.h"

#include "core/settings.h"
#include "toolkit/toolkit.h"

namespace pixvane::core {

void openOnDesktop(const platform::Text& target) {
  toolkit::runCommandLine({browserProgram(), target});
}

}  // namespace pixvane::core
