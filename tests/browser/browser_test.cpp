/*
 * Lays out a grid directly from made-up picture records, without going through the catalogue. Each
 * call resets the grid view and clears the old grid before it fills the three parallel lists. For
 * example, a count of 2 gives p1.jpg and p2.jpg, with thumbnails at the base followed by "1.bmp"
 * and "2.bmp".
 */
#include "tests/browser/browser_test.h"

#include "browser/grid.h"
#include "platform/text.h"
#include "toolkit/testing.h"

namespace pixvane::browser {

void BrowserTest::layOut(std::int32_t count, const std::string& thumbnailBase) {
  resetGridView(*state, controls);
  clearGrid(*state, controls);
  state->pictureNames.clear();
  state->pictureThumbUrls.clear();
  state->pictureFullUrls.clear();
  for (std::int32_t n = 1; n <= count; ++n) {
    const std::string number = platform::wholeNumber(n);
    state->pictureNames.push_back("p" + number + ".jpg");
    state->pictureThumbUrls.push_back(thumbnailBase + number + ".bmp");
    state->pictureFullUrls.push_back("http://127.0.0.1:9/pic/" + number + ".bmp");
  }
  state->pictureCount = count;
  // The progress bar's maximum is two steps for each picture.
  controls.progressBar.setMaximum(2 * count);
  layoutGrid(*state, controls);
}

toolkit::Handle BrowserTest::parentOf(const toolkit::Handle& control) {
  return toolkit::Handle(toolkit::testing::parentOf(control.ref()));
}

}  // namespace pixvane::browser
