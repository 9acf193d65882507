#pragma once
// The listing pages, as code page 936 HTML. Pure: bytes in, bytes out.
//
// What the client reads, and so what every page keeps:
// - the entry block follows id="forimgs" and ends at the first "/div";
// - each entry's fields are written name:"value" (purl, pname, pnum for an
//   album; psrc, pname for a picture), and a value ends at its first double
//   quote;
// - the base page of a series of several pages carries a pager whose last
//   page link ends in "/", the last page's number and the bytes ">[尾页]".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "albumd/gbk.h"

namespace pixvane::albumd {

struct AlbumEntry {
  Text purl;  // the album's listing address below the host
  Text name;
  Text count;
};

struct PictureEntry {
  Text src;  // absolute thumbnail address
  Text name;
};

struct Pager {
  Text base;  // the series' base address
  std::int64_t page = 0;
  std::int64_t pageCount = 1;
  // When set, every page's last-page link claims this many pages instead.
  std::optional<std::int64_t> claimedPageCount;
};

// Extra bytes inside every entry block, for tests of large pages.
struct PageExtras {
  std::size_t padding = 0;
};

// A name as a field value: the double quote and "/" become their full-width
// forms, so the value can neither end early nor close the block.
Text nameValue(std::string_view name);

// One entry block's worth of pages: at least 1 page, `pageSize` entries each.
std::int64_t pageCountFor(std::size_t entries, std::size_t pageSize);

Text renderOwnerPage(std::string_view owner, const std::vector<AlbumEntry>& albums,
                     const Pager& pager, const PageExtras& extras = {});

Text renderAlbumPage(std::string_view owner, std::string_view album,
                     const std::vector<PictureEntry>& pictures, const Pager& pager,
                     const PageExtras& extras = {});

// The page for an address that names nothing.
Text renderNotFoundPage();

}  // namespace pixvane::albumd
