#pragma once
// The real main window offscreen, with the album host pointed at a test server.

#include <memory>
#include <string>

#include "app/core/app_state.h"
#include "app/core/controls.h"
#include "tests/support/gui_test.h"

namespace pixvane::catalogue::testing {

class CatalogueWindowTest : public testsupport::GuiTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  static void useAlbumHost(const std::string& host);
  bool enabled(toolkit::ControlRef control) const;
  // The combo's entries as shown, in order.
  std::vector<std::string> comboTexts() const;
  std::vector<std::int64_t> comboData() const;

  std::unique_ptr<core::AppState> state;
  core::Controls controls;
};

}  // namespace pixvane::catalogue::testing
