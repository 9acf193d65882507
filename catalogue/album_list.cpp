/*
 * Lists an owner's albums. Under the run guard it reads the owner's paged album listing, searches
 * the joined text for album entries on one worker, and stores the records in three parallel lists
 * that also fill the album combo. storeAlbums keeps albumUrls, albumNames and albumCounts in the
 * same order as the combo's entries, and listPictures relies on this when it indexes by the
 * selected entry.
 */
#include "catalogue/album_list.h"

#include "catalogue/listing_records.h"
#include "catalogue/paged_listing.h"
#include "catalogue/path_segment.h"
#include "core/run_guard.h"
#include "core/settings.h"
#include "core/show_message.h"
#include "core/worker_pool.h"
#include "platform/encoding.h"
#include "platform/text.h"

namespace pixvane::catalogue {
namespace {

using namespace platform::literals;

void storeAlbums(core::AppState& state, const std::vector<AlbumRecord>& albums) {
  state.albumUrls.clear();
  state.albumNames.clear();
  state.albumCounts.clear();
  for (const AlbumRecord& album : albums) {
    state.albumUrls.push_back(album.url);
    state.albumNames.push_back(album.name);
    state.albumCounts.push_back(album.count);
  }
}

void fillAlbumCombo(const core::Controls& controls, const std::vector<AlbumRecord>& albums) {
  controls.albumCombo.clear();
  for (const AlbumRecord& album : albums) {
    // The count goes in as item data, so the chosen entry's count can be checked as a number.
    controls.albumCombo.addItem(albumEntryText(album), platform::integerValue(album.count));
  }
  const bool hasAlbums = controls.albumCombo.count() > 0;
  if (hasAlbums) controls.albumCombo.select(0);
  // Without albums there is nothing to list pictures from.
  controls.listPicturesButton.setEnabled(hasAlbums);
}

}  // namespace

void listAlbums(core::AppState& state, const core::Controls& controls) {
  const auto guard = core::RunGuard::enterOrRefuse(state);
  // A refused guard means another run holds the state, and nothing changes.
  if (!guard) return;

  const Text userName = platform::trimSpaces(controls.userNameEdit.text());
  if (userName.empty()) {
    core::showMessage("请输入百度用户名。"_gbk);
    return;
  }

  // The previous owner's records go before the long wait.
  storeAlbums(state, {});
  state.pageFragments.clear();

  const Text host = core::albumHost();
  const ListingRun run =
      prepareListing(state, "http://" + host + "/" + encodePathSegment(userName) + "/album");
  controls.progressBar.setMaximum(state.pageCount);

  state.busy = true;
  fetchListingPages(state, controls, run);
  // The pattern search takes seconds over a listing of tens of megabytes: it
  // runs on a worker while the window keeps answering.
  std::vector<AlbumRecord> albums;
  // The lambda takes state, host and albums by reference; this is sound because the pool returns
  // only after the worker has finished.
  core::runWorkerPool(state, 1, [&state, &host, &albums](std::int32_t) {
    albums = albumRecords(state.listingText, host,
                          {state.albumUrlPattern, state.namePattern, state.albumCountPattern});
    // Capping at kMostListingEntries bounds the combo and the three lists.
    if (albums.size() > kMostListingEntries) albums.resize(kMostListingEntries);
  });
  // Swapping with an empty text frees the listing's memory, which clear would keep.
  Text().swap(state.listingText);
  state.busy = false;

  // One step a record and one an entry of the list.
  controls.progressBar.setPosition(0);
  // Example: 40 albums give a maximum of 80, reached by two advances of 40.
  controls.progressBar.setMaximum(2 * static_cast<std::int64_t>(albums.size()));
  storeAlbums(state, albums);
  controls.progressBar.advance(static_cast<std::int64_t>(albums.size()));
  fillAlbumCombo(controls, albums);
  controls.progressBar.advance(static_cast<std::int64_t>(albums.size()));
  controls.progressBar.setPosition(0);
  // An owner whose listing came and holds no album is no failure.
  const Text failure = firstPageFailureText("无法读取相册列表"_gbk, run);
  if (!failure.empty()) core::showWarning(failure);
}

}  // namespace pixvane::catalogue
