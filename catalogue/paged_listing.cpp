#include "catalogue/paged_listing.h"

#include <algorithm>
#include <mutex>

#include "core/worker_pool.h"
#include "patterns/patterns.h"
#include "platform/text.h"
#include "toolkit/toolkit.h"
#include "web/page_fetch.h"

namespace pixvane::catalogue {
namespace {

using patterns::MatchList;
using platform::Text;

// The pager's link to the last page ends in "\">[尾页]" (code page 936 bytes),
// right after the last page's number.
constexpr std::string_view kLastPageMarker = "\">[\xCE\xB2\xD2\xB3]";

// Worker thread: reads page k of the series and stores its first block.
void listingPageWorker(core::AppState& state, const core::Controls& controls, std::int32_t k) {
  const Text page = platform::textFromBytes(
      web::fetchPage(state.listingBaseUrl + "/index/" + platform::wholeNumber(k)));
  const MatchList blocks = patterns::searchAll(state.fragmentPattern, page);
  Text fragment = blocks.empty() ? Text() : patterns::matchText(blocks.front(), page);
  {
    std::lock_guard lock(*state.stateLock);
    state.pageFragments[static_cast<std::size_t>(k)] = std::move(fragment);
  }
  controls.progressBar.advance();
}

}  // namespace

std::int32_t pageCountOf(std::string_view firstPage) {
  const int marker = platform::findLastText(firstPage, kLastPageMarker);
  if (marker < 1) return 1;
  const int slash = platform::findLastText(firstPage, "/", marker);
  const std::int64_t lastPage =
      slash < 1 ? 0 : platform::integerValue(firstPage.substr(static_cast<std::size_t>(slash)));
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(lastPage, -1, kMaxPageCount - 1) + 1);
}

void prepareListing(core::AppState& state, std::string_view address) {
  const Text firstPage = platform::textFromBytes(web::fetchPage(address));
  toolkit::processEvents();
  state.pageCount = pageCountOf(firstPage);
  state.pageFragments.assign(static_cast<std::size_t>(state.pageCount), Text());
  state.listingBaseUrl = Text(address);
}

void fetchListingPages(core::AppState& state, const core::Controls& controls) {
  state.listingText.clear();
  core::runWorkerPool(state, state.pageCount, [&state, &controls](std::int32_t k) {
    listingPageWorker(state, controls, k);
  });
  for (const Text& fragment : state.pageFragments) state.listingText += fragment;
}

}  // namespace pixvane::catalogue
