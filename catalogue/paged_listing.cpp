#include "catalogue/paged_listing.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

#include "core/failure_words.h"
#include "core/worker_pool.h"
#include "patterns/patterns.h"
#include "platform/encoding.h"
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

// What the page workers of one listing share besides the state.
struct PagesRun {
  const ListingRun& listing;
  std::atomic<std::int64_t> bytes;  // of the pages read so far
  std::atomic<bool> full{false};    // past the listing's bytes: no more pages
};

// Page k's first block; empty after a stop, once the listing is full, or
// when the page brings none.
Text pageFragment(core::AppState& state, PagesRun& run, std::int32_t k) {
  if (state.listingStopRequested || run.full) return {};
  web::PageReply reply =
      web::fetchListingPage(state.listingBaseUrl + "/index/" + platform::wholeNumber(k),
                            {&state.listingStopRequested, run.listing.deadline});
  if (run.bytes += static_cast<std::int64_t>(reply.body.size());
      run.bytes > run.listing.mostBytes) {
    run.full = true;
    return {};
  }
  Text page = platform::textFromBytes(std::move(reply.body));
  const MatchList blocks = patterns::searchAll(state.fragmentPattern, page);
  return blocks.empty() ? Text() : blockText(std::move(page), blocks.front().whole);
}

// Worker thread: reads page k of the series and stores its first block.
void listingPageWorker(core::AppState& state, const core::Controls& controls, PagesRun& run,
                       std::int32_t k) {
  Text fragment = pageFragment(state, run, k);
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

ListingRun prepareListing(core::AppState& state, std::string_view address) {
  // The previous listing's text is of no more use: its memory goes now, so
  // that a page of tens of megabytes is not held twice.
  Text().swap(state.listingText);
  state.listingStopRequested = false;
  ListingRun run{std::chrono::steady_clock::now() + kListingTime};
  web::PageReply reply =
      web::fetchListingPage(address, {&state.listingStopRequested, run.deadline});
  run.firstPageFailure = reply.failure;
  run.firstPageStatus = reply.status;
  run.firstPageBytes = static_cast<std::int64_t>(reply.body.size());
  const Text firstPage = platform::textFromBytes(std::move(reply.body));
  toolkit::processEvents();
  state.pageCount = reply.failure == web::PageFailure::None ? pageCountOf(firstPage) : 0;
  state.pageFragments.assign(static_cast<std::size_t>(state.pageCount), Text());
  state.listingBaseUrl = Text(address);
  return run;
}

void fetchListingPages(core::AppState& state, const core::Controls& controls,
                       const ListingRun& listing) {
  state.listingText.clear();
  PagesRun run{listing, listing.firstPageBytes};
  core::runWorkerPool(state, state.pageCount, [&state, &controls, &run](std::int32_t k) {
    listingPageWorker(state, controls, run, k);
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

Text firstPageFailureText(std::string_view what, const ListingRun& run) {
  const auto trouble = [&run]() -> std::optional<core::TransferTrouble> {
    switch (run.firstPageFailure) {
      case web::PageFailure::None:
      case web::PageFailure::Stopped:
        return std::nullopt;
      case web::PageFailure::ConnectFailed:
        return core::TransferTrouble::ConnectFailed;
      case web::PageFailure::TimedOut:
        return core::TransferTrouble::TimedOut;
      case web::PageFailure::ConnectionBroken:
        return core::TransferTrouble::ConnectionBroken;
      case web::PageFailure::ServerFailed:
        return core::TransferTrouble::ServerFailed;
    }
    return std::nullopt;
  }();
  if (!trouble) return {};
  using namespace platform::literals;
  return Text(what) + "："_gbk + core::troubleWords(*trouble, run.firstPageStatus) + "。"_gbk;
}

void stopListing(core::AppState& state) {
  if (state.runInProgress && !state.downloading) state.listingStopRequested = true;
}

}  // namespace pixvane::catalogue
