#pragma once
// A cookie that a host sets, turned into one line of the cookie file format
// (domain, tail match, path, secure, expiry, name, value, separated by tabs)
// that the cookie store takes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pixvane::platform {

// `cookie` is "name=value" followed by attributes after ";" (path, domain,
// expires, max-age, secure, httponly; others are ignored). Without a domain
// attribute the cookie belongs to `host` alone; a domain attribute must be
// `host` or a domain that `host` lies in. Nothing for a cookie without name,
// with a tab or control byte in it, or for another domain. An expiry in the
// past (max-age 0 or less) still gives a line: storing it removes the cookie.
std::optional<std::string> cookieFileLine(std::string_view host, std::string_view cookie,
                                          std::int64_t nowSeconds);

}  // namespace pixvane::platform
