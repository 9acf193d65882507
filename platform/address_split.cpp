/*
 * Splits an absolute address into scheme, credentials, host, port and path by plain searching,
 * with no decoding; any part it cannot read makes the whole result nothing.
 */
#include "platform/address_split.h"

#include <algorithm>
#include <charconv>

namespace pixvane::platform {
namespace {

int defaultPort(std::string_view scheme) {
  if (scheme == "http") return 80;
  if (scheme == "https") return 443;
  return 0;
}

}  // namespace

std::optional<AddressParts> splitAddress(std::string_view address) {
  const auto schemeEnd = address.find("://");
  if (schemeEnd == std::string_view::npos || schemeEnd == 0) return std::nullopt;
  AddressParts parts;
  parts.scheme = address.substr(0, schemeEnd);
  std::transform(parts.scheme.begin(), parts.scheme.end(), parts.scheme.begin(), asciiLower);

  std::string_view rest = address.substr(schemeEnd + 3);
  const auto authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
  std::string_view authority = rest.substr(0, authorityEnd);
  std::string_view path = rest.substr(authorityEnd);

  // The last "@" ends the credentials, and the first ":" within them splits user from password, so
  // a password may hold ":".
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    const std::string_view credentials = authority.substr(0, at);
    const auto colon = credentials.find(':');
    parts.userName = credentials.substr(0, colon);
    if (colon != std::string_view::npos) parts.password = credentials.substr(colon + 1);
    authority.remove_prefix(at + 1);
  }

  // A bracketed IPv6 host keeps its colons.
  const auto hostEnd = authority.starts_with('[') ? authority.find(']') : 0;
  if (hostEnd == std::string_view::npos) return std::nullopt;
  // For "[::1]:8080", hostEnd is 4, so the port colon is found at 5 and the host keeps its
  // brackets.
  const auto colon = authority.find(':', hostEnd);
  parts.host = authority.substr(0, colon);
  if (parts.host.empty()) return std::nullopt;
  parts.port = defaultPort(parts.scheme);
  const std::string_view port =
      colon == std::string_view::npos ? std::string_view() : authority.substr(colon + 1);
  if (!port.empty()) {
    // from_chars reads a minus sign, so "-1" parses and the range check refuses it; "80x" fails
    // the end check.
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), parts.port);
    if (error != std::errc() || end != port.data() + port.size() || parts.port < 0 ||
        parts.port > 65535) {
      return std::nullopt;
    }
  }

  path = path.substr(0, path.find('#'));
  parts.path = path.starts_with('/') ? std::string(path) : "/" + std::string(path);
  return parts;
}

}  // namespace pixvane::platform
