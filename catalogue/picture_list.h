#pragma once

#include <functional>
#include <string_view>

#include "core/app_state.h"
#include "core/controls.h"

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

}  // namespace pixvane::catalogue
