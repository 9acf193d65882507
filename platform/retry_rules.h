#pragma once
// When a failed transfer is worth another attempt, and how long to wait
// before it. Pure: the caller passes in the clock and the chance.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pixvane::platform {

// What became of one attempt, in the terms that decide another.
enum class TransferFault {
  None,             // an answer came whole; its status decides
  Refused,          // no connection could be made
  ConnectTimedOut,  // the connection was not made in time
  Broken,           // reset, or ended before the whole answer
  TimeBound,        // too slow for too long, or past its time in all
  Final,            // anything else: the size bound, a refused redirect, a stop
};

struct AttemptReport {
  TransferFault fault = TransferFault::Final;
  long status = 0;                                 // the answer's status, 0 when none came
  std::optional<std::chrono::seconds> retryAfter;  // what the answer asked for
};

// A server that asks for a longer pause is not waited for.
inline constexpr std::chrono::seconds kLongestRetryAfter{60};

// 408, 429, 500, 502, 503 and 504: the same request may well be answered
// another time.
bool transientStatus(long status);

// Whether another attempt could fare better than this one.
bool worthRetrying(const AttemptReport& report);

// Whether the host asked every request to wait (429 or 503 with a
// Retry-After), not just this one.
bool hostAskedForPause(const AttemptReport& report);

// A Retry-After value: whole seconds, or an HTTP date taken against `now`
// (a date already past is no wait). Nothing when it is neither.
std::optional<std::chrono::seconds> parseRetryAfter(std::string_view value,
                                                    std::chrono::system_clock::time_point now);

// The first byte of the part that a 206 answer holds, from its Content-Range
// ("bytes N-M/T"); nothing when the value says otherwise.
std::optional<std::uint64_t> contentRangeStart(std::string_view contentRange);

// The pause after `failedAttempts` failures when the server asked for none:
// 1 s, 2 s, 4 s, … times 1 + `jitter`, which the caller draws from ±0.2 so
// that workers that failed together do not come back together.
std::chrono::milliseconds backoff(int failedAttempts, double jitter);

}  // namespace pixvane::platform
