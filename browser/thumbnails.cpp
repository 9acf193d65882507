#include "browser/thumbnails.h"

#include <algorithm>

#include "core/worker_pool.h"
#include "web/http_get.h"

namespace pixvane::browser {
namespace {

// The records that have a thumbnail address and a cell to show it in. The
// catalogue keeps the lists the same length; this never reads past the
// shortest if they are not.
std::size_t thumbnailCount(const core::AppState& state) {
  return std::min(
      {state.pictureFullUrls.size(), state.pictureThumbUrls.size(), state.cellCanvases.size()});
}

// The work for cell k + 1, on a worker thread. The lists are not resized
// while the pool runs: the listing holds its run guard until the pool is done.
void thumbnailWorker(const core::AppState& state, std::int32_t k) {
  const toolkit::Canvas& canvas = state.cellCanvases[k];
  canvas.setPictureMode(toolkit::PictureMode::Centred);
  canvas.setPicture(web::httpGet(state.pictureThumbUrls[k]));
}

}  // namespace

void loadThumbnails(core::AppState& state, const core::Controls&) {
  const auto count = static_cast<std::int32_t>(thumbnailCount(state));
  core::runWorkerPool(state, count, [&state](std::int32_t k) { thumbnailWorker(state, k); });
}

void reloadThumbnail(core::AppState& state, const core::Controls&) {
  const std::int32_t cell = state.focusedCell;
  if (cell < 1 || static_cast<std::size_t>(cell) > thumbnailCount(state)) return;
  const toolkit::Canvas& canvas = state.cellCanvases[cell - 1];
  // Cleared first, so a fetch that now fails leaves the cell blank.
  canvas.setPicture({});
  canvas.setPicture(web::httpGet(state.pictureThumbUrls[cell - 1]));
}

}  // namespace pixvane::browser
