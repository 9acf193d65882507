#pragma once
// The real main window offscreen, with the album combo read back as shown.

#include <string>
#include <vector>

#include "tests/support/window_test.h"

namespace pixvane::catalogue::testing {

class CatalogueWindowTest : public testsupport::WindowTest {
 protected:
  bool enabled(toolkit::ControlRef control) const;
  // The combo's entries as shown, in order.
  std::vector<std::string> comboTexts() const;
  std::vector<std::int64_t> comboData() const;
};

}  // namespace pixvane::catalogue::testing
