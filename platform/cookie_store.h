#pragma once
// The cookies of the process: only what page answers set (setCookie() in
// http.h), sent with every request whose address they match. Bounded, so
// that no server can make it grow: a flood of cookies pushes out the oldest.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pixvane::platform {

inline constexpr std::size_t kMostCookiesPerDomain = 50;
inline constexpr std::size_t kMostCookies = 200;
inline constexpr std::size_t kLargestCookie = 4096;  // name and value together

// Not thread-safe; the process's store (processCookies) is.
class CookieStore {
 public:
  // Takes one line of the cookie file format (cookie_line.h). A cookie of
  // the same domain, path and name is replaced; an expiry already past
  // removes it. False for a line it cannot take, or a cookie too large.
  bool store(std::string_view line, std::int64_t nowSeconds);

  // The Cookie header's value for a request ("a=1; b=2", longer paths
  // first), empty when no cookie matches. `path` may hold a query.
  std::string headerFor(std::string_view host, std::string_view path, bool secure,
                        std::int64_t nowSeconds) const;

  std::size_t size() const { return cookies_.size(); }

 private:
  struct Cookie {
    std::string domain;  // lower-case, without a leading "."
    bool tailMatch = false;
    std::string path;
    bool secure = false;
    std::int64_t expires = 0;  // 0: ends with the program
    std::string name;
    std::string value;
  };
  bool matches(const Cookie& cookie, std::string_view host, std::string_view path, bool secure,
               std::int64_t nowSeconds) const;
  void dropExpired(std::int64_t nowSeconds);

  std::vector<Cookie> cookies_;  // oldest first
};

// Any thread: the process's store, under its own lock.
bool storeCookieLine(std::string_view line);
std::string cookieHeaderFor(std::string_view host, std::string_view path, bool secure);

}  // namespace pixvane::platform
