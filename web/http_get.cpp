/*
 * GETs one address with retries. splitAddress checks the address; retryTransfer runs getOnce
 * attempts that all write into one body buffer, so the body returned is the last attempt's. A
 * positive total timeout becomes one deadline shared by every attempt.
 */
#include "web/http_get.h"

#include <algorithm>
#include <optional>

#include "platform/address_split.h"
#include "platform/retry_loop.h"

namespace pixvane::web {
namespace {

using platform::SteadyClock;

// One request; `body` gets what it brought.
platform::AttemptReport getOnce(const platform::AddressParts& parts,
                                const platform::HttpTimeouts& timeouts, platform::Bytes& body) {
  // Without this an attempt that fails before reading would return an earlier attempt's body.
  body.clear();
  const auto session = platform::openSession(platform::kUserAgent, {}, timeouts);
  if (!session) return {};
  const auto connection =
      platform::connect(*session, parts.host, parts.port, parts.userName, parts.password);
  if (!connection) return {};
  const auto request =
      platform::openRequest(*connection, "GET", parts.path, "HTTP/1.0",
                            {.secure = parts.scheme == "https", .largestBody = kLargestThumbnail});
  if (!request) return {};
  // A send that fails leaves nothing to read; one that breaks off midway
  // leaves what came before.
  request->send("Accept: */*\r\n\r\n", {});
  body = request->read(kLargestThumbnail);
  return request->report();
}

}  // namespace

platform::Bytes httpGet(std::string_view address, const platform::HttpTimeouts& timeouts,
                        int mostAttempts, platform::GoneHosts* goneHosts) {
  try {
    if (address.empty()) return {};
    const auto parts = platform::splitAddress(address);
    if (!parts || (parts->scheme != "http" && parts->scheme != "https")) return {};
    std::optional<SteadyClock::time_point> deadline;
    // A total of zero leaves no deadline, and each attempt gets the timeouts unchanged.
    if (timeouts.total.count() > 0) deadline = SteadyClock::now() + timeouts.total;
    platform::Bytes body;
    const platform::RetryPlan plan{mostAttempts, goneHosts, deadline, {}};
    platform::retryTransfer(platform::hostKey(address), plan, [&] {
      platform::HttpTimeouts attempt = timeouts;
      // Each attempt gets what is left of the time in all.
      if (deadline) {
        // 2.3 s left gives 3 s; at or past the deadline the attempt still gets 1 s.
        attempt.total =
            std::max(std::chrono::ceil<std::chrono::seconds>(*deadline - SteadyClock::now()),
                     std::chrono::seconds(1));
      }
      return getOnce(*parts, attempt, body);
    });
    return body;
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace pixvane::web
