/*
 * Builds the service's address paths from owner, album and picture names, and reads a decoded
 * request path back into a Route. On the way out, every name passes through segment().
 * parseRoute() splits on every slash and matches the same fixed parts, so the builders and the
 * reader must change together. addressHost() decides separately which host:port an absolute
 * picture address may carry.
 */
#include "albumd/address.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace pixvane::albumd {

namespace {

constexpr std::string_view kListingPart = "album";
constexpr std::string_view kIndexPart = "index";
constexpr std::string_view kItemPart = "item";
constexpr std::string_view kThumbnailPart = "abpic";
constexpr std::string_view kFullPart = "pic";
constexpr std::string_view kOwnHost = "127.0.0.1";
constexpr std::string_view kLocalName = "localhost";
constexpr std::string_view kDefaultPort = "80";

// Case-insensitive test for a leading "div". segment() then encodes only byte 0, so "Divan"
// becomes "%44ivan" and no longer matches.
bool startsWithDiv(std::string_view name) {
  return name.size() >= 3 && (name[0] == 'd' || name[0] == 'D') &&
         (name[1] == 'i' || name[1] == 'I') && (name[2] == 'v' || name[2] == 'V');
}

// "localhost" in any case.
bool isLocalName(std::string_view name) {
  return name.size() == kLocalName.size() &&
         std::equal(name.begin(), name.end(), kLocalName.begin(), [](char c, char lower) {
           return std::tolower(static_cast<unsigned char>(c)) == lower;
         });
}

void appendEncoded(Text& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

// A key is one segment, or a number and a file name.
Text keySegments(std::string_view key) {
  // Splits at the first slash only. The slash between a duplicate's number and its file name stays
  // raw, while each side is encoded: "3/divx.jpg" gives "3/%64ivx.jpg".
  const std::size_t slash = key.find('/');
  if (slash == std::string_view::npos) return segment(key);
  return segment(key.substr(0, slash)) + "/" + segment(key.substr(slash + 1));
}

// Always yields at least one part. An empty path gives one empty part, "a//b" gives "a", "" and
// "b", and a trailing slash adds an empty last part.
std::vector<std::string_view> split(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash - start));
    if (slash == std::string_view::npos) return parts;
    start = slash + 1;
  }
}

// At most nine digits, so the value stays below 10^9. Leading zeros are accepted, so "007" is page
// 7.
std::optional<std::int64_t> pageNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

Text segment(std::string_view name) {
  Text out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    const bool plain = byte >= 0x20 && byte != 0x7F && byte != '%' && byte != '/' && byte != '?' &&
                       byte != '#' && byte != '"' && !(i == 0 && startsWithDiv(name));
    if (plain) {
      out += static_cast<char>(byte);
    } else {
      appendEncoded(out, byte);
    }
  }
  return out;
}

Text ownerListingAddress(std::string_view owner) {
  return "/" + segment(owner) + "/" + Text(kListingPart);
}

Text albumListingAddress(std::string_view owner, std::string_view albumId) {
  return ownerListingAddress(owner) + "/" + segment(albumId);
}

Text pageAddress(std::string_view base, std::int64_t page) {
  return Text(base) + "/" + Text(kIndexPart) + "/" + std::to_string(page);
}

Text pictureAddress(std::string_view host, std::string_view owner, std::string_view albumId,
                    std::string_view key, PictureSize size) {
  const std::string_view part = size == PictureSize::Thumbnail ? kThumbnailPart : kFullPart;
  return "http://" + Text(host) + "/" + segment(owner) + "/" + Text(part) + "/" + Text(kItemPart) +
         "/" + segment(albumId) + "/" + keySegments(key);
}

std::optional<Text> addressHost(std::string_view hostHeader, int port) {
  if (hostHeader.empty()) return Text(kOwnHost) + ":" + std::to_string(port);
  // rfind takes the last colon, so "localhost:8080" splits into "localhost" and "8080". With no
  // colon, substr(0, npos) keeps the whole header as the name.
  const std::size_t colon = hostHeader.rfind(':');
  const std::string_view name = hostHeader.substr(0, colon);
  const std::string_view portText =
      colon == std::string_view::npos ? kDefaultPort : hostHeader.substr(colon + 1);
  const bool own = name == kOwnHost || isLocalName(name);
  // The port is compared as text, so "08080" does not match 8080. On a match the header is
  // returned as sent, case included.
  if (!own || portText != std::to_string(port)) return std::nullopt;
  return Text(hostHeader);
}

std::optional<Route> parseRoute(std::string_view path) {
  if (path.empty() || path.front() != '/') return std::nullopt;
  const std::vector<std::string_view> parts = split(path.substr(1));
  if (parts.size() < 2 || parts[0].empty()) return std::nullopt;
  Route route;
  route.owner = Text(parts[0]);

  if (parts[1] == kListingPart) {
    // rest counts the parts after "album": 0 for the owner listing, 2 for an owner page, 1 for an
    // album listing and 3 for an album page. Any other count is refused.
    const std::size_t rest = parts.size() - 2;
    if (rest == 0) return route;
    // This is checked before the album case. So "/alice/album/index/3" is page 3 of the owner
    // listing, while "/alice/album/index" is the listing of an album named "index".
    if (rest == 2 && parts[2] == kIndexPart) {
      route.page = pageNumber(parts[3]);
      return route.page ? std::optional(route) : std::nullopt;
    }
    if (parts[2].empty()) return std::nullopt;
    route.kind = RouteKind::AlbumListing;
    route.album = Text(parts[2]);
    if (rest == 1) return route;
    if (rest == 3 && parts[3] == kIndexPart) {
      route.page = pageNumber(parts[4]);
      return route.page ? std::optional(route) : std::nullopt;
    }
    return std::nullopt;
  }

  const bool thumbnail = parts[1] == kThumbnailPart;
  // A path has five parts for a plain key and six for a duplicate's number and file name. The last
  // two are joined back with "/" to match the album's key.
  if ((thumbnail || parts[1] == kFullPart) && parts.size() >= 5 && parts.size() <= 6 &&
      parts[2] == kItemPart && !parts[3].empty()) {
    route.kind = RouteKind::Picture;
    route.size = thumbnail ? PictureSize::Thumbnail : PictureSize::Full;
    route.album = Text(parts[3]);
    route.key = parts.size() == 5 ? Text(parts[4]) : Text(parts[4]) + "/" + Text(parts[5]);
    return route;
  }
  return std::nullopt;
}

}  // namespace pixvane::albumd
