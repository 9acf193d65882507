/*
 * Builds each test on GuiTest with a fresh app state and the real main window opened over it, and
 * fails the test early if opening reports errors or any control cannot be found.
 */
#include "tests/support/window_test.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "app/main_window.h"

namespace pixvane::testsupport {

void WindowTest::SetUp() {
  GuiTest::SetUp();
  state = core::allocateState();
  ASSERT_EQ(app::openMainWindow(*state), std::vector<std::string>{});
  toolkit::processEvents();  // the window becomes the active one, as a person's is
  std::vector<std::string> missing;
  controls = core::Controls::find(missing);
  ASSERT_EQ(missing, std::vector<std::string>{});
}

void WindowTest::TearDown() {
  // The window is unloaded before the state it was opened over is released.
  GuiTest::TearDown();
  core::releaseState(state);
  // Every test starts with no album host set, whatever useAlbumHost set before.
  unsetenv("PIXVANE_ALBUM_HOST");
}

void WindowTest::useAlbumHost(const std::string& host) {
  setenv("PIXVANE_ALBUM_HOST", host.c_str(), 1);
}

}  // namespace pixvane::testsupport
