#pragma once
// The real main window, offscreen, with a grid of a chosen size laid out
// directly, without the catalogue.

#include <string>

#include "tests/support/window_test.h"

namespace pixvane::browser {

class BrowserTest : public testsupport::WindowTest {
 protected:
  // Records for `count` pictures named "p<n>.jpg", with thumbnails at
  // thumbnailBase + n + ".bmp", then a fresh grid for them, as a listing
  // would lay it out.
  void layOut(std::int32_t count, const std::string& thumbnailBase = "http://127.0.0.1:9/abpic/");

  toolkit::Canvas canvas(std::int32_t n) const { return state->cellCanvases.at(n - 1); }
  toolkit::CheckBox checkBox(std::int32_t n) const { return state->cellCheckBoxes.at(n - 1); }
  // The container that holds `control`; nothing once either has gone.
  static toolkit::Handle parentOf(const toolkit::Handle& control);
};

}  // namespace pixvane::browser
