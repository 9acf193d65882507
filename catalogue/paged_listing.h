#pragma once
// Reading a paged listing series of the album service: page n of a series is
// its base address + "/index/" + n, and the base page's pager tells how many
// pages there are. Each page contributes the first block after id="forimgs".

#include <chrono>
#include <cstdint>
#include <string_view>

#include "core/app_state.h"
#include "core/controls.h"
#include "platform/text.h"
#include "web/page_fetch.h"

namespace pixvane::catalogue {

// The most pages one series is read with. The service shows its last page's
// number as text; a number past this bound is not a real album (at the
// service's 20 entries a page it would hold 200,000 pictures), and reading it
// as written would size the fragment list from whatever the page claims. A
// pager that claims billions still costs a request per page up to the bound,
// all of it with the window busy, so the bound stays near real albums.
inline constexpr std::int32_t kMaxPageCount = 10000;

// A whole listing is bounded as its pages are: past any of these it ends as
// if its remaining pages had failed, and shows what came.
inline constexpr std::int64_t kMostListingBytes = std::int64_t{256} << 20;
inline constexpr std::size_t kMostListingEntries = 1'000'000;
inline constexpr std::chrono::minutes kListingTime{10};

// One listing in progress, from its first page on.
struct ListingRun {
  std::chrono::steady_clock::time_point deadline;  // of the whole listing
  web::PageFailure firstPageFailure = web::PageFailure::None;
  long firstPageStatus = 0;
  std::int64_t firstPageBytes = 0;
  std::int64_t mostBytes = kMostListingBytes;
};

// The number of pages a first page announces: the digits after the last "/"
// before the last 尾页 marker, plus one; 1 without a marker. A negative number
// gives 0 pages, a number past the bound kMaxPageCount pages. Pure.
std::int32_t pageCountOf(std::string_view firstPage);

// Window thread: starts a listing. Reads the first page and sets pageCount,
// pageFragments (pageCount empty texts) and listingBaseUrl; a first page
// that could not be read gives no pages. Esc (stopListing) ends the wait.
ListingRun prepareListing(core::AppState& state, std::string_view address);

// Window thread: ten workers read every page and store its fragment; then
// listingText is the fragments joined in page order, and the fragments are
// empty. One progress step a page. After a stop, past the listing's time or
// past its bytes, the pages not read count as failed.
void fetchListingPages(core::AppState& state, const core::Controls& controls,
                       const ListingRun& run);

// The message for a listing whose first page could not be read: `what`
// ("无法读取相册列表" or the like), "：", the reason and "。". Empty when it
// was read, or the user stopped it. Pure.
platform::Text firstPageFailureText(std::string_view what, const ListingRun& run);

// Window thread: Esc during a listing.
void stopListing(core::AppState& state);

}  // namespace pixvane::catalogue
