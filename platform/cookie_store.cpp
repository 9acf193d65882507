/*
 * Keeps cookies in memory in the order they were stored, and builds the Cookie header of a request
 * from them. store reads a cookie file line and replaces any cookie with the same domain, path and
 * name. When a cap is reached it evicts the oldest cookie. headerFor picks the cookies that match
 * host, path, security and time. One process-wide store behind a mutex serves storeCookieLine and
 * cookieHeaderFor, which read the time from the system clock.
 */
#include "platform/cookie_store.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <mutex>
#include <optional>

#include "platform/text.h"

namespace pixvane::platform {
namespace {

constexpr std::string_view kHttpOnlyPrefix = "#HttpOnly_";

// The seven fields of a cookie file line, or nothing when it has not seven.
std::optional<std::array<std::string_view, 7>> fieldsOf(std::string_view line) {
  if (line.starts_with(kHttpOnlyPrefix)) line.remove_prefix(kHttpOnlyPrefix.size());
  std::array<std::string_view, 7> fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const auto tab = line.find('\t');
    // The tab must be missing exactly at the seventh field: six tabs give seven fields, and fewer
    // or more refuse the line.
    if ((tab == std::string_view::npos) != (i + 1 == fields.size())) return std::nullopt;
    fields[i] = line.substr(0, tab);
    line.remove_prefix(tab == std::string_view::npos ? line.size() : tab + 1);
  }
  return fields;
}

std::string lowered(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), asciiLower);
  return result;
}

bool pathMatches(std::string_view cookiePath, std::string_view requestPath) {
  // The query is dropped first; the path "/a" then covers "/a" and "/a/b", but not "/ab".
  requestPath = requestPath.substr(0, requestPath.find('?'));
  if (!requestPath.starts_with(cookiePath)) return false;
  return requestPath.size() == cookiePath.size() || cookiePath.ends_with('/') ||
         requestPath[cookiePath.size()] == '/';
}

std::int64_t nowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

bool CookieStore::store(std::string_view line, std::int64_t now) {
  const auto fields = fieldsOf(line);
  if (!fields) return false;
  const auto& [domain, tail, path, secure, expiry, name, value] = *fields;
  // The leading dot is dropped and the domain lowered, so ".Example.org" and "example.org" are one
  // key; the HttpOnly mark is not kept.
  Cookie cookie{lowered(domain.substr(domain.starts_with('.') ? 1 : 0)),
                tail == "TRUE",
                std::string(path),
                secure == "TRUE",
                0,
                std::string(name),
                std::string(value)};
  const auto [end, error] =
      std::from_chars(expiry.data(), expiry.data() + expiry.size(), cookie.expires);
  if (error != std::errc() || end != expiry.data() + expiry.size() || cookie.domain.empty() ||
      cookie.name.empty() || cookie.name.size() + cookie.value.size() > kLargestCookie) {
    return false;
  }
  // The old copy goes before the caps are checked, so a replacement never evicts another cookie,
  // and it moves to the end as the newest.
  std::erase_if(cookies_, [&cookie](const Cookie& old) {
    return old.domain == cookie.domain && old.path == cookie.path && old.name == cookie.name;
  });
  dropExpired(now);
  // A past expiry, as cookieFileLine makes of max-age 0, only deletes the old copy.
  if (cookie.expires != 0 && cookie.expires <= now) return true;  // a removal
  const auto sameDomain = [&cookie](const Cookie& old) { return old.domain == cookie.domain; };
  // The vector is in storing order, so the first cookie of the domain is its oldest.
  if (static_cast<std::size_t>(std::count_if(cookies_.begin(), cookies_.end(), sameDomain)) >=
      kMostCookiesPerDomain) {
    cookies_.erase(std::find_if(cookies_.begin(), cookies_.end(), sameDomain));
  }
  if (cookies_.size() >= kMostCookies) cookies_.erase(cookies_.begin());
  cookies_.push_back(std::move(cookie));
  return true;
}

bool CookieStore::matches(const Cookie& cookie, std::string_view host, std::string_view path,
                          bool secure, std::int64_t now) const {
  // The byte before the domain must be a dot: with tail matching, "img.example.org" matches
  // "example.org", but "myexample.org" does not.
  const bool hostMatches =
      host == cookie.domain ||
      (cookie.tailMatch && host.size() > cookie.domain.size() && host.ends_with(cookie.domain) &&
       host[host.size() - cookie.domain.size() - 1] == '.');
  return hostMatches && pathMatches(cookie.path, path) && (secure || !cookie.secure) &&
         (cookie.expires == 0 || cookie.expires > now);
}

void CookieStore::dropExpired(std::int64_t now) {
  std::erase_if(cookies_, [now](const Cookie& cookie) {
    return cookie.expires != 0 && cookie.expires <= now;
  });
}

// Being const, this skips expired cookies through the time check instead of removing them.
std::string CookieStore::headerFor(std::string_view host, std::string_view path, bool secure,
                                   std::int64_t now) const {
  const std::string lowerHost = lowered(host);
  std::vector<const Cookie*> sent;
  for (const Cookie& cookie : cookies_) {
    if (matches(cookie, lowerHost, path, secure, now)) sent.push_back(&cookie);
  }
  // The more specific path first, as browsers send them; else oldest first.
  std::stable_sort(sent.begin(), sent.end(), [](const Cookie* a, const Cookie* b) {
    return a->path.size() > b->path.size();
  });
  std::string header;
  for (const Cookie* cookie : sent) {
    if (!header.empty()) header += "; ";
    // Gives e.g. "a=1; b=2", or an empty text when no cookie matches.
    header += cookie->name + "=" + cookie->value;
  }
  return header;
}

namespace {

struct ProcessCookies {
  std::mutex lock;
  CookieStore store;  // guarded by lock
};

// Never released: requests may still run as the program ends.
ProcessCookies& processCookies() {
  static auto* const cookies = new ProcessCookies;
  return *cookies;
}

}  // namespace

bool storeCookieLine(std::string_view line) {
  ProcessCookies& cookies = processCookies();
  const std::lock_guard guard(cookies.lock);
  return cookies.store.store(line, nowSeconds());
}

std::string cookieHeaderFor(std::string_view host, std::string_view path, bool secure) {
  ProcessCookies& cookies = processCookies();
  const std::lock_guard guard(cookies.lock);
  return cookies.store.headerFor(host, path, secure, nowSeconds());
}

}  // namespace pixvane::platform
