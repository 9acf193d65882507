#pragma once
// The real main window, offscreen, with a grid of a chosen size laid out
// directly, without the catalogue.

#include <memory>
#include <string>

#include "app/core/app_state.h"
#include "app/core/controls.h"
#include "tests/support/gui_test.h"

namespace pixvane::browser {

class BrowserTest : public testsupport::GuiTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Records for `count` pictures named "p<n>.jpg", with thumbnails at
  // thumbnailBase + n + ".bmp", then a fresh grid for them, as a listing
  // would lay it out.
  void layOut(std::int32_t count, const std::string& thumbnailBase = "http://127.0.0.1:9/abpic/");

  core::ControlRef canvas(std::int32_t n) const { return state->cellCanvases.at(n - 1); }
  core::ControlRef checkBox(std::int32_t n) const { return state->cellCheckBoxes.at(n - 1); }
  std::int64_t get(core::ControlRef control, int property) const;

  std::unique_ptr<core::AppState> state;
  core::Controls controls;
};

}  // namespace pixvane::browser
