/*
 * Makes the pure decisions of the retry loop: which faults and statuses merit another attempt,
 * whether a pause covers the whole host, how Retry-After and Content-Range values read, and how
 * long the back-off lasts. Nothing here reads a clock or keeps state; the loop passes in the time
 * and the jitter.
 */
#include "platform/retry_rules.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <string>

namespace pixvane::platform {
namespace {

// Past a day a wait is as good as for ever; the cap keeps the number in range.
constexpr std::int64_t kLongestAskedWait = 86400;

// Trims spaces and tabs only; a value of nothing else becomes empty.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

bool transientStatus(long status) {
  switch (status) {
    case 408:
    case 429:
    case 500:
    case 502:
    case 503:
    case 504:
      return true;
    default:
      return false;
  }
}

bool worthRetrying(const AttemptReport& report) {
  switch (report.fault) {
    case TransferFault::Refused:
    case TransferFault::ConnectTimedOut:
    case TransferFault::Broken:
      return true;
    case TransferFault::None:
      return transientStatus(report.status);
    case TransferFault::TimeBound:
    // TimeBound and Final fall out of the switch to false.
    case TransferFault::Final:
      break;
  }
  return false;
}

bool hostAskedForPause(const AttemptReport& report) {
  return report.fault == TransferFault::None && (report.status == 429 || report.status == 503) &&
         report.retryAfter.has_value();
}

std::optional<std::chrono::seconds> parseRetryAfter(std::string_view value,
                                                    std::chrono::system_clock::time_point now) {
  value = trimmed(value);
  if (value.empty()) return std::nullopt;
  if (std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    std::int64_t seconds = 0;
    // At most nine digits fit an int64 without overflow; "1234567890123" reads as 123456789, which
    // the cap then cuts to 86400.
    const auto digits = value.substr(0, 9);
    std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
    return std::chrono::seconds(std::min(seconds, kLongestAskedWait));
  }
  const std::string date(value);
  const time_t at = curl_getdate(date.c_str(), nullptr);
  // curl_getdate gives -1 for text it cannot read as a date; otherwise a date 30 s ahead gives 30
  // s and one already past gives 0.
  if (at == -1) return std::nullopt;
  // In whole seconds: a date thousands of years ahead is no clock's time.
  const auto nowSeconds =
      std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  return std::chrono::seconds(
      std::clamp<std::int64_t>(static_cast<std::int64_t>(at) - nowSeconds, 0, kLongestAskedWait));
}

std::optional<std::uint64_t> contentRangeStart(std::string_view contentRange) {
  constexpr std::string_view kUnit = "bytes ";
  if (!contentRange.starts_with(kUnit)) return std::nullopt;
  contentRange.remove_prefix(kUnit.size());
  std::uint64_t start = 0;
  const char* const end = contentRange.data() + contentRange.size();
  const auto [stop, error] = std::from_chars(contentRange.data(), end, start);
  if (error != std::errc() || stop == end || *stop != '-') return std::nullopt;
  return start;
}

std::chrono::milliseconds backoff(int failedAttempts, double jitter) {
  // The clamp keeps the shift between 0 and 10: one failure gives 1000 ms, three give 4000 ms,
  // twenty give 1024000 ms, and jitter −0.2 turns 4000 into 3200.
  const int doublings = std::clamp(failedAttempts - 1, 0, 10);
  const double base = 1000.0 * static_cast<double>(1 << doublings);
  return std::chrono::milliseconds(static_cast<std::int64_t>(base * (1.0 + jitter)));
}

}  // namespace pixvane::platform
