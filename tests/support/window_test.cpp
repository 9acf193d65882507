#include "tests/support/window_test.h"

#include <cstdlib>

#include "app/main_window.h"

namespace pixvane::testsupport {

void WindowTest::SetUp() {
  GuiTest::SetUp();
  state = core::allocateState();
  app::openMainWindow(*state);
  controls = core::Controls::find();
}

void WindowTest::TearDown() {
  GuiTest::TearDown();
  core::releaseState(state);
  unsetenv("PIXVANE_ALBUM_HOST");
}

void WindowTest::useAlbumHost(const std::string& host) {
  setenv("PIXVANE_ALBUM_HOST", host.c_str(), 1);
}

}  // namespace pixvane::testsupport
