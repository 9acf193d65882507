#pragma once
// The real main window, offscreen, over a fresh state for each test.

#include <memory>
#include <string>

#include "core/app_state.h"
#include "core/controls.h"
#include "tests/support/gui_test.h"

namespace pixvane::testsupport {

class WindowTest : public GuiTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Points the album listings at a test server ("127.0.0.1:port") until the
  // test ends.
  static void useAlbumHost(const std::string& host);

  std::unique_ptr<core::AppState> state;
  core::Controls controls;
};

}  // namespace pixvane::testsupport
