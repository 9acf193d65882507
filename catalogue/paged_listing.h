#pragma once
// Reading a paged listing series of the album service: page n of a series is
// its base address + "/index/" + n, and the base page's pager tells how many
// pages there are. Each page contributes the first block after id="forimgs".

#include <cstdint>
#include <string_view>

#include "core/app_state.h"
#include "core/controls.h"

namespace pixvane::catalogue {

// The most pages one series is read with. The service shows its last page's
// number as text; a number past this bound is not a real album (at the
// service's 20 entries a page it would hold 200,000 pictures), and reading it
// as written would size the fragment list from whatever the page claims. A
// pager that claims billions still costs a request per page up to the bound,
// all of it with the window busy, so the bound stays near real albums.
inline constexpr std::int32_t kMaxPageCount = 10000;

// The number of pages a first page announces: the digits after the last "/"
// before the last 尾页 marker, plus one; 1 without a marker. A negative number
// gives 0 pages, a number past the bound kMaxPageCount pages. Pure.
std::int32_t pageCountOf(std::string_view firstPage);

// Window thread: reads the first page and sets pageCount, pageFragments
// (pageCount empty texts) and listingBaseUrl.
void prepareListing(core::AppState& state, std::string_view address);

// Window thread: ten workers read every page and store its fragment; then
// listingText is the fragments joined in page order, and the fragments are
// empty. One progress step a page.
void fetchListingPages(core::AppState& state, const core::Controls& controls);

}  // namespace pixvane::catalogue
