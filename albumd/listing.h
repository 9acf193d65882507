#pragma once
// The listing page that a route asks for, from the content. Pure.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "albumd/address.h"
#include "albumd/content.h"

namespace pixvane::albumd {

struct ListingOptions {
  std::size_t pageSize = 20;  // entries a page
  // Added to every album's picture count, to show a count that differs from
  // the listing.
  std::int64_t countOffset = 0;
  // When set, the pager claims this many pages.
  std::optional<std::int64_t> claimedPageCount;
  std::size_t padding = 0;  // filler bytes in every entry block
};

// None when the route names no owner, album or page of the content. `host` goes
// into the pictures' absolute addresses.
std::optional<Text> listingPage(const Content& content, const Route& route, std::string_view host,
                                const ListingOptions& options);

}  // namespace pixvane::albumd
