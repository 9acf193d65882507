/*
 * Turns one Set-Cookie value into the tab-separated line that the cookie store reads. The value is
 * split on ";". The first piece gives the name and value, and each later piece goes through
 * applyAttribute, which fills Attributes or refuses the whole cookie when its domain does not
 * cover the host. The line is written in a fixed field order, with the host alone as the domain
 * when no attribute widened it.
 */
#include "platform/cookie_line.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

#include "platform/text.h"

namespace pixvane::platform {
namespace {

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string lowered(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), asciiLower);
  return result;
}

// Any host with a ":" or made only of digits and dots counts as an address, so a domain attribute
// never turns on tail matching for it.
bool isIpAddress(std::string_view host) {
  return host.find(':') != std::string_view::npos ||
         host.find_first_not_of("0123456789.") == std::string_view::npos;
}

// The bytes below 0x20 include the tab, so no name or value can add a field to the line.
bool fitsInLine(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

struct Attributes {
  std::string domain;
  bool tailMatch = false;
  std::string path = "/";
  bool secure = false;
  bool httpOnly = false;
  std::int64_t expires = 0;  // 0: ends with the program
};

// False when the domain attribute names a domain that `host` is not part of.
bool applyAttribute(std::string_view host, std::string_view name, std::string_view value,
                    std::int64_t nowSeconds, bool& maxAgeSeen, Attributes& attributes) {
  const std::string key = lowered(name);
  if (key == "domain") {
    std::string domain = lowered(value.substr(value.starts_with('.') ? 1 : 0));
    // An empty domain attribute, or one naming the host itself, keeps the host as the domain; only
    // the second case turns on tail matching, and never for an address.
    if (domain.empty() || domain == host) {
      attributes.tailMatch = !domain.empty() && !isIpAddress(host);
      return true;
    }
    // Host "img.example.org" accepts "example.org" but refuses "ample.org", since the byte before
    // the match must be a dot; a domain without any dot is refused.
    const bool inside = !isIpAddress(host) && domain.find('.') != std::string::npos &&
                        host.size() > domain.size() && host.ends_with("." + domain);
    if (!inside) return false;
    attributes.domain = domain;
    attributes.tailMatch = true;
  } else if (key == "path") {
    if (value.starts_with('/')) attributes.path = value;
  } else if (key == "secure") {
    attributes.secure = true;
  } else if (key == "httponly") {
    attributes.httpOnly = true;
  } else if (key == "max-age") {
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    // An unreadable max-age is ignored and leaves maxAgeSeen unset, so a later expires still
    // counts.
    if (error != std::errc() || end != value.data() + value.size()) return true;
    maxAgeSeen = true;
    // A lifetime past the end of time is the end of time, not an overflow.
    constexpr std::int64_t kLatest = std::numeric_limits<std::int64_t>::max();
    // 0 is kept for a session cookie, so a lifetime of 0 or less becomes 1, a moment long past;
    // with nowSeconds 100 and max-age 50, the expiry is 150.
    attributes.expires = seconds <= 0                     ? 1
                         : seconds > kLatest - nowSeconds ? kLatest
                                                          : nowSeconds + seconds;
  } else if (key == "expires" && !maxAgeSeen) {
    // An expires after a max-age is skipped, and one before it is overwritten, so max-age wins in
    // either order; curl_getdate gives -1 when it cannot read the date.
    const time_t when = curl_getdate(std::string(value).c_str(), nullptr);
    if (when != -1) attributes.expires = when <= 0 ? 1 : when;
  }
  return true;
}

}  // namespace

std::optional<std::string> cookieFileLine(std::string_view host, std::string_view cookie,
                                          std::int64_t nowSeconds) {
  if (!fitsInLine(cookie) || host.empty() || !fitsInLine(host)) return std::nullopt;
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const auto end = cookie.find(';', start);
    parts.push_back(trimmed(cookie.substr(start, end - start)));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  const auto equals = parts.front().find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view name = trimmed(parts.front().substr(0, equals));
  const std::string_view value = trimmed(parts.front().substr(equals + 1));
  if (name.empty()) return std::nullopt;

  const std::string lowerHost = lowered(host);
  Attributes attributes;
  attributes.domain = lowerHost;
  bool maxAgeSeen = false;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const auto split = parts[i].find('=');
    const std::string_view attributeName = trimmed(parts[i].substr(0, split));
    const std::string_view attributeValue =
        split == std::string_view::npos ? std::string_view() : trimmed(parts[i].substr(split + 1));
    if (!applyAttribute(lowerHost, attributeName, attributeValue, nowSeconds, maxAgeSeen,
                        attributes)) {
      return std::nullopt;
    }
  }

  // A session cookie that tail-matches example.org gives
  // ".example.org\tTRUE\t/\tFALSE\t0\tsid\tabc"; the "#HttpOnly_" prefix is the one the store
  // strips.
  std::string line = attributes.httpOnly ? "#HttpOnly_" : "";
  line += attributes.tailMatch ? "." + attributes.domain : attributes.domain;
  line += attributes.tailMatch ? "\tTRUE\t" : "\tFALSE\t";
  line += attributes.path;
  line += attributes.secure ? "\tTRUE\t" : "\tFALSE\t";
  line += std::to_string(attributes.expires);
  line += '\t';
  line += name;
  line += '\t';
  line += value;
  return line;
}

}  // namespace pixvane::platform
