#pragma once
// The real main window offscreen, with the album list read back as shown.

#include <string>
#include <vector>

#include "tests/support/window_test.h"

namespace pixvane::catalogue::testing {

class CatalogueWindowTest : public testsupport::WindowTest {
 protected:
  // AlbumCombo's entries as shown, in order, and their item data.
  std::vector<std::string> albumEntries() const;
  std::vector<std::int64_t> albumEntryData() const;
};

}  // namespace pixvane::catalogue::testing
