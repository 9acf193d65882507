#include "tests/browser/browser_test.h"

#include "browser/grid.h"
#include "platform/text.h"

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
  toolkit::setProperty(controls.progressBar, toolkit::prop::kProgressMaximum, 2 * count);
  layoutGrid(*state, controls);
}

std::int64_t BrowserTest::get(core::ControlRef control, int property) const {
  return toolkit::getProperty(control, property);
}

}  // namespace pixvane::browser
