#include "browser/thumbnails.h"

#include <algorithm>

#include "core/worker_pool.h"
#include "platform/encoding.h"
#include "web/http_get.h"

namespace pixvane::browser {
namespace {

using namespace platform::literals;

// The records that have a thumbnail address and a cell to show it in. The
// catalogue keeps the lists the same length; this never reads past the
// shortest if they are not.
std::size_t thumbnailCount(const core::AppState& state) {
  return std::min(
      {state.pictureFullUrls.size(), state.pictureThumbUrls.size(), state.cellCanvases.size()});
}

// The work for cell k + 1, on a worker thread. The lists are not resized
// while the pool runs: the listing holds its run guard until the pool is done.
// After Esc the thumbnails not yet asked for stay blank, and uncounted.
void thumbnailWorker(const core::AppState& state, const toolkit::ProgressBar& bar, std::int32_t k,
                     platform::GoneHosts& goneHosts) {
  if (state.listingStopRequested) return;
  const toolkit::Canvas& canvas = state.cellCanvases[k];
  canvas.setPicture(web::httpGet(state.pictureThumbUrls[k], web::kThumbnailTimeouts,
                                 web::kThumbnailAttempts, &goneHosts));
  bar.advance();
}

}  // namespace

void loadThumbnails(core::AppState& state, const core::Controls& controls) {
  const auto count = static_cast<std::int32_t>(thumbnailCount(state));
  const toolkit::ProgressBar& bar = controls.progressBar;
  bar.setMaximum(count);
  bar.setPosition(0);
  bar.showCount("缩略图 "_gbk);
  // Set here, where it costs nothing, rather than by each worker, whose every
  // touch of a control waits for the window thread.
  for (std::int32_t k = 0; k < count; ++k) {
    state.cellCanvases[static_cast<std::size_t>(k)].setPictureMode(toolkit::PictureMode::Centred);
  }
  // Outlives the workers: the pool returns only when all have finished.
  platform::GoneHosts goneHosts;
  core::runWorkerPool(state, count, [&state, &bar, &goneHosts](std::int32_t k) {
    thumbnailWorker(state, bar, k, goneHosts);
  });
  bar.hideCount();
  bar.setPosition(0);
}

void reloadThumbnail(core::AppState& state, const core::Controls&) {
  const std::int32_t cell = state.focusedCell;
  if (cell < 1 || static_cast<std::size_t>(cell) > thumbnailCount(state)) return;
  const toolkit::Canvas& canvas = state.cellCanvases[cell - 1];
  // Cleared first, so a fetch that now fails leaves the cell blank. One
  // attempt: the window waits for it, and the user can ask again.
  canvas.setPicture({});
  canvas.setPicture(web::httpGet(state.pictureThumbUrls[cell - 1], web::kThumbnailTimeouts, 1));
}

}  // namespace pixvane::browser
