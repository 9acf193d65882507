#include "catalogue/album_list.h"

#include "app/core/run_guard.h"
#include "app/core/settings.h"
#include "catalogue/listing_field.h"
#include "catalogue/paged_listing.h"
#include "catalogue/path_segment.h"
#include "platform/encoding.h"
#include "platform/text.h"
#include "toolkit/toolkit.h"

namespace pixvane::catalogue {

using namespace platform::literals;
namespace prop = toolkit::prop;

void listAlbums(core::AppState& state, const core::Controls& controls) {
  const auto guard = core::RunGuard::enterOrRefuse(state);
  if (!guard) return;

  const Text userName =
      platform::trimSpaces(toolkit::getTextProperty(controls.userNameEdit, prop::kEditContent));
  if (userName.empty()) {
    core::showMessage("请输入百度用户名。"_gbk);
    return;
  }

  state.albumUrls.clear();
  state.albumNames.clear();
  state.albumCounts.clear();
  state.pageFragments.clear();

  const Text host = core::albumHost();
  prepareListing(state, "http://" + host + "/" + encodePathSegment(userName) + "/album");
  toolkit::setProperty(controls.progressBar, prop::kProgressMaximum, state.pageCount);

  state.busy = true;
  fetchListingPages(state, controls);
  state.busy = false;

  const Text& listing = state.listingText;
  const MatchList urls = searchAll(state.albumUrlPattern, listing);
  const MatchList names = searchAll(state.namePattern, listing);
  const MatchList counts = searchAll(state.albumCountPattern, listing);

  toolkit::setProperty(controls.progressBar, prop::kProgressPosition, 0);
  toolkit::setProperty(controls.progressBar, prop::kProgressMaximum,
                       2 * static_cast<std::int64_t>(urls.size()));

  for (std::size_t i = 0; i < urls.size(); ++i) {
    state.albumUrls.push_back("http://" + host + matchText(urls[i], listing));
    state.albumNames.push_back(listingField(names, i, listing));
    state.albumCounts.push_back(listingField(counts, i, listing));
    toolkit::addToProperty(controls.progressBar, prop::kProgressPosition, 1);
  }

  toolkit::comboClear(controls.albumCombo);
  for (std::size_t i = 0; i < state.albumUrls.size(); ++i) {
    toolkit::comboAddItem(controls.albumCombo,
                          state.albumNames[i] + "(" + state.albumCounts[i] + ")",
                          platform::integerValue(state.albumCounts[i]));
    toolkit::addToProperty(controls.progressBar, prop::kProgressPosition, 1);
  }
  toolkit::setProperty(controls.progressBar, prop::kProgressPosition, 0);

  const bool hasAlbums = toolkit::comboCount(controls.albumCombo) > 0;
  if (hasAlbums) toolkit::setProperty(controls.albumCombo, prop::kComboSelected, 0);
  toolkit::setProperty(controls.listPicturesButton, prop::kDisabled, hasAlbums ? 0 : 1);
}

}  // namespace pixvane::catalogue
