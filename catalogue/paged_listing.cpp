#include "catalogue/paged_listing.h"

#include <algorithm>
#include <mutex>
#include <utility>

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

// The bytes of `block` in `page`. A block that is most of its page (a page
// can be tens of megabytes) is cut out in place; a smaller one is copied, so
// that the page's memory goes with the page.
Text blockText(Text&& page, const patterns::MatchSpan& block) {
  if (block.length < page.size() / 2) return page.substr(block.start, block.length);
  page.resize(block.start + block.length);
  page.erase(0, block.start);
  return std::move(page);
}

// Worker thread: reads page k of the series and stores its first block.
void listingPageWorker(core::AppState& state, const core::Controls& controls, std::int32_t k) {
  Text page = platform::textFromBytes(
      web::fetchPage(state.listingBaseUrl + "/index/" + platform::wholeNumber(k)));
  const MatchList blocks = patterns::searchAll(state.fragmentPattern, page);
  Text fragment = blocks.empty() ? Text() : blockText(std::move(page), blocks.front().whole);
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
  // The previous listing's text is of no more use: its memory goes now, so
  // that a page of tens of megabytes is not held twice.
  Text().swap(state.listingText);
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
  // Each fragment is emptied as it is joined, and a first one is taken over
  // whole: a page of tens of megabytes is never held twice.
  std::size_t total = 0;
  for (const Text& fragment : state.pageFragments) total += fragment.size();
  for (Text& fragment : state.pageFragments) {
    if (state.listingText.empty()) {
      state.listingText = std::move(fragment);
      state.listingText.reserve(total);
    } else {
      state.listingText += fragment;
    }
    Text().swap(fragment);
  }
}

}  // namespace pixvane::catalogue
