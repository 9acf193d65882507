/*
 * Builds the listing page a route asks for: either an owner's albums or one album's pictures. The
 * list is cut to one page of entries and handed, with a Pager, to the renderers of listing_page.
 * sliceOf turns the route's page number into an entry range. A missing owner, album or page gives
 * none, which the caller can treat as not found.
 */
#include "albumd/listing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "albumd/listing_page.h"

namespace pixvane::albumd {

namespace {

// Entries [first, last) of page `page` of `count` entries, when there is such a page.
struct Slice {
  std::size_t first = 0;
  std::size_t last = 0;
  Pager pager;
};

std::optional<Slice> sliceOf(std::size_t count, std::optional<std::int64_t> page, Text base,
                             const ListingOptions& options) {
  // A pageSize of 0 counts as 1, so every page holds at least one entry.
  const std::size_t pageSize = std::max<std::size_t>(options.pageSize, 1);
  const std::int64_t pageCount = pageCountFor(count, pageSize);
  const std::int64_t index = page.value_or(0);
  // 45 entries at 20 a page make pages 0 to 2, and page 3 gives none. An empty list still has page
  // 0, which renders with no entries.
  if (index >= pageCount) return std::nullopt;
  const std::size_t first = static_cast<std::size_t>(index) * pageSize;
  // The last page is cut at the count: page 2 of 45 entries is [40, 45).
  return Slice{first, std::min(count, first + pageSize),
               Pager{std::move(base), index, pageCount, options.claimedPageCount}};
}

}  // namespace

std::optional<Text> listingPage(const Content& content, const Route& route, std::string_view host,
                                const ListingOptions& options) {
  const Owner* owner = content.findOwner(route.owner);
  // A picture route is not a listing.
  if (owner == nullptr || route.kind == RouteKind::Picture) return std::nullopt;
  const PageExtras extras{options.padding};

  if (route.kind == RouteKind::OwnerListing) {
    const std::optional<Slice> slice =
        sliceOf(owner->albums.size(), route.page, ownerListingAddress(owner->name), options);
    if (!slice) return std::nullopt;
    std::vector<AlbumEntry> entries;
    for (std::size_t i = slice->first; i < slice->last; ++i) {
      const Album& album = owner->albums[i];
      // The offset may take the shown count below zero: 5 pictures with an offset of -7 show -2.
      const auto count = static_cast<std::int64_t>(album.pictures.size()) + options.countOffset;
      entries.push_back(AlbumEntry{albumListingAddress(owner->name, album.id), album.name,
                                   std::to_string(count)});
    }
    return renderOwnerPage(owner->name, entries, slice->pager, extras);
  }

  const Album* album = owner->findAlbum(route.album);
  if (album == nullptr) return std::nullopt;
  const std::optional<Slice> slice = sliceOf(album->pictures.size(), route.page,
                                             albumListingAddress(owner->name, album->id), options);
  if (!slice) return std::nullopt;
  std::vector<PictureEntry> entries;
  for (std::size_t i = slice->first; i < slice->last; ++i) {
    const Picture& picture = album->pictures[i];
    // Album entries carry addresses below the host, while picture entries carry absolute addresses
    // built with `host`.
    entries.push_back(PictureEntry{
        pictureAddress(host, owner->name, album->id, picture.key, PictureSize::Thumbnail),
        picture.name});
  }
  return renderAlbumPage(owner->name, album->name, entries, slice->pager, extras);
}

}  // namespace pixvane::albumd
