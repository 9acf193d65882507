#include "catalogue/picture_list.h"

#include <algorithm>
#include <limits>

#include "catalogue/listing_records.h"
#include "catalogue/paged_listing.h"
#include "core/run_guard.h"
#include "core/show_message.h"
#include "core/worker_pool.h"
#include "patterns/patterns.h"
#include "platform/encoding.h"
#include "platform/text.h"

namespace pixvane::catalogue {
namespace {

using namespace platform::literals;

// Worker thread: record k from the k-th psrc and pname matches. The lists
// were sized before the pool started and each worker writes only its own
// entries, so no lock is needed.
void pictureRecordWorker(core::AppState& state, const core::Controls& controls, std::int32_t k) {
  const auto i = static_cast<std::size_t>(k);
  PictureRecord record = pictureRecord(state.srcMatches, state.nameMatches, i, state.listingText);
  state.pictureThumbUrls[i] = std::move(record.thumbnailUrl);
  state.pictureFullUrls[i] = std::move(record.fullUrl);
  state.pictureNames[i] = std::move(record.name);
  controls.progressBar.advance();
}

// Worker thread: search k of the listing's two; each writes only its own list.
void searchListing(core::AppState& state, std::int32_t k) {
  if (k == 0) {
    state.srcMatches = patterns::searchAll(state.pictureSrcPattern, state.listingText);
  } else {
    state.nameMatches = patterns::searchAll(state.namePattern, state.listingText);
  }
}

void setProgressMaximum(const core::AppState& state, const core::Controls& controls) {
  controls.progressBar.setMaximum(std::int64_t{state.pageCount} +
                                  2 * std::int64_t{state.pictureCount});
}

std::int32_t toCount(std::int64_t value) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void listPictures(core::AppState& state, const core::Controls& controls, const GridSteps& grid) {
  const auto guard = core::RunGuard::enterOrRefuse(state);
  if (!guard) return;

  grid.resetGridView();
  // The album is chosen once: selecting another entry during the waits below
  // changes nothing of this run.
  const int sel = controls.albumCombo.selected();
  if (sel < 0 || static_cast<std::size_t>(sel) >= state.albumUrls.size()) return;
  // A count that is not a positive number is an album without pictures.
  if (controls.albumCombo.itemData(sel) <= 0) {
    core::showMessage("该相册还没有图片。"_gbk);
    return;
  }
  const Text albumUrl = state.albumUrls[static_cast<std::size_t>(sel)];
  const Text countText = state.albumCounts[static_cast<std::size_t>(sel)];

  for (const toolkit::Handle& control : std::initializer_list<toolkit::Handle>{
           controls.listAlbumsButton, controls.listPicturesButton, controls.downloadSelectedButton,
           controls.downloadAllButton, controls.exitButton, controls.gridScrollBar}) {
    control.setEnabled(false);
  }
  grid.clearGrid();

  state.pictureThumbUrls.clear();
  state.pictureFullUrls.clear();
  state.pictureNames.clear();
  state.pageFragments.clear();
  // The grid is empty now; the selection commands that can run during the
  // first page's wait must not see the previous album's pictures.
  state.pictureCount = 0;

  const ListingRun run = prepareListing(state, albumUrl);
  state.pictureCount = toCount(platform::integerValue(countText));
  setProgressMaximum(state, controls);

  state.busy = true;
  fetchListingPages(state, controls, run);
  // A large album's listing takes the regex engine seconds: the two searches
  // run on workers while the window keeps answering. A search that fails
  // finds nothing rather than leaving the previous album's matches.
  state.srcMatches.clear();
  state.nameMatches.clear();
  core::runWorkerPool(state, 2, [&state](std::int32_t k) { searchListing(state, k); });

  // The grid, the thumbnails, the selection and the downloads must all see
  // the same pictures: the records that exist decide, not the album's count.
  const std::int32_t records =
      toCount(static_cast<std::int64_t>(std::min(state.srcMatches.size(), kMostListingEntries)));
  if (records != state.pictureCount) {
    state.pictureCount = records;
    setProgressMaximum(state, controls);
  }
  const auto size = static_cast<std::size_t>(records);
  state.pictureThumbUrls.assign(size, Text());
  state.pictureFullUrls.assign(size, Text());
  state.pictureNames.assign(size, Text());
  core::runWorkerPool(state, records, [&state, &controls](std::int32_t k) {
    pictureRecordWorker(state, controls, k);
  });
  // The records hold all that the grid and the downloads need: the listing
  // text and its matches (tens of megabytes for a large album) go now.
  Text().swap(state.listingText);
  patterns::MatchList().swap(state.srcMatches);
  patterns::MatchList().swap(state.nameMatches);

  grid.layoutGrid();
  grid.loadThumbnails();
  state.busy = false;

  controls.listAlbumsButton.setEnabled(true);
  controls.listPicturesButton.setEnabled(true);
  controls.exitButton.setEnabled(true);
  controls.downloadSelectedButton.setEnabled(state.pictureCount >= 1);
  controls.downloadAllButton.setEnabled(state.pictureCount >= 1);
  const Text failure = firstPageFailureText("无法读取图片列表"_gbk, run);
  if (!failure.empty()) core::showWarning(failure);
}

}  // namespace pixvane::catalogue
