#pragma once

#include <functional>
#include <string_view>

#include "app/core/app_state.h"
#include "app/core/controls.h"

namespace pixvane::catalogue {

// The grid's steps of a picture listing, supplied by the thumbnail browser
// (the catalogue sits below it).
struct GridSteps {
  std::function<void()> resetGridView;
  std::function<void()> clearGrid;
  std::function<void()> layoutGrid;
  std::function<void()> loadThumbnails;
};

// Window thread: the click of ListPicturesButton, and the Refresh menu item.
void listPictures(core::AppState& state, const core::Controls& controls, const GridSteps& grid);

// The full-size address of a thumbnail address: every "/abpic/" (ASCII case
// ignored, by character) becomes "/pic/". Pure.
platform::Text fullSizeUrl(std::string_view thumbnailUrl);

}  // namespace pixvane::catalogue
