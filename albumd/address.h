#pragma once
// The service's addresses, built and read back in one place:
//   an owner's album listing  /OWNER/album           page n: /OWNER/album/index/n
//   an album's listing        /OWNER/album/ALBUM     page n: /OWNER/album/ALBUM/index/n
//   a thumbnail               /OWNER/abpic/item/ALBUM/KEY
//   the full-size picture     /OWNER/pic/item/ALBUM/KEY
// Names go into addresses as their code page 936 bytes. The client cuts a
// page's entry block at the first "/div" (any case) and a field value at the
// first double quote, so those never stand raw in an address; see segment().

#include <cstdint>
#include <optional>
#include <string_view>

#include "albumd/content.h"

namespace pixvane::albumd {

// A name as one address segment. Percent-encoded: "%", "/", "?", "#", the
// double quote, control bytes, and the first letter of a segment that begins
// with "div" in any case. Everything else, spaces and GBK bytes included, stays
// raw, so that a download keeps the picture's own file name.
Text segment(std::string_view name);

Text ownerListingAddress(std::string_view owner);
Text albumListingAddress(std::string_view owner, std::string_view albumId);
// Page n of the series at `base`: base + "/index/" + n.
Text pageAddress(std::string_view base, std::int64_t page);
// Absolute: "http://" + host + the picture's path.
Text pictureAddress(std::string_view host, std::string_view owner, std::string_view albumId,
                    std::string_view key, PictureSize size);

// The host:port that absolute addresses carry: the request's Host header when
// it names this service, 127.0.0.1 or "localhost" (any case) with its `port`
// (none stands for 80), or 127.0.0.1:port when the request names no host.
// None for any other name: a page answered for it would send its reader to
// that host, and a page that a hostile name reaches at 127.0.0.1 is read by
// whoever owns that name.
std::optional<Text> addressHost(std::string_view hostHeader, int port);

enum class RouteKind { OwnerListing, AlbumListing, Picture };

struct Route {
  RouteKind kind = RouteKind::OwnerListing;
  Text owner;
  Text album;  // album listings and pictures
  Text key;    // pictures
  PictureSize size = PictureSize::Thumbnail;
  std::optional<std::int64_t> page;  // listings: none for the base address
};

// Reads a request path whose percent-encoding has been decoded.
std::optional<Route> parseRoute(std::string_view path);

}  // namespace pixvane::albumd
