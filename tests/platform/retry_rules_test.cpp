/*
 * Tests the retry rules one function at a time. They cover which failures deserve another attempt,
 * when a host asked for a pause, how Retry-After and Content-Range are read, and how the backoff
 * grows. Each case table feeds one function, and SCOPED_TRACE names the failing input.
 */
#include "platform/retry_rules.h"

#include <gtest/gtest.h>

namespace pixvane::platform {
namespace {

using namespace std::chrono_literals;

TEST(RetryRules, OnlyTransientFailuresAreWorthAnotherAttempt) {
  const struct {
    TransferFault fault;
    long status;
    bool retry;
  } cases[] = {
      {TransferFault::Refused, 0, true},  {TransferFault::ConnectTimedOut, 0, true},
      {TransferFault::Broken, 200, true}, {TransferFault::Final, 0, false},
      {TransferFault::Final, 503, false}, {TransferFault::None, 200, false},
      {TransferFault::None, 408, true},   {TransferFault::None, 429, true},
      {TransferFault::None, 500, true},   {TransferFault::None, 502, true},
      {TransferFault::None, 503, true},   {TransferFault::None, 504, true},
      {TransferFault::None, 403, false},  {TransferFault::None, 404, false},
      {TransferFault::None, 410, false},  {TransferFault::None, 501, false},
      {TransferFault::None, 302, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.fault) << " " << c.status);
    EXPECT_EQ(worthRetrying({c.fault, c.status, std::nullopt}), c.retry);
  }
}

TEST(RetryRules, OnlyA429OrA503WithRetryAfterHoldsTheHost) {
  // A pause needs both a 429 or 503 and a Retry-After value, even zero; a 503 without one, or a
  // 500 with one, is no pause.
  EXPECT_TRUE(hostAskedForPause({TransferFault::None, 429, 1s}));
  EXPECT_TRUE(hostAskedForPause({TransferFault::None, 503, 0s}));
  EXPECT_FALSE(hostAskedForPause({TransferFault::None, 503, std::nullopt}));
  EXPECT_FALSE(hostAskedForPause({TransferFault::None, 500, 5s}));
}

TEST(RetryRules, RetryAfterIsSecondsOrAnHttpDate) {
  // Sun, 06 Nov 1994 08:49:37 GMT
  const auto now = std::chrono::system_clock::from_time_t(784111777);
  // Seconds may carry spaces around them, and huge values are capped at 86400, as is one with a
  // stray trailing byte. Each of the three HTTP date forms gives its distance from now, and a past
  // date gives 0. Empty, negative, fractional or wordy values give nothing.
  const struct {
    const char* value;
    std::optional<std::chrono::seconds> wait;
  } cases[] = {
      {"1", 1s},
      {" 120 ", 120s},
      {"0", 0s},
      {"99999999999999", 86400s},
      {"Sun, 06 Nov 1994 08:49:39 GMT", 2s},
      {"Sunday, 06-Nov-94 08:50:37 GMT", 60s},
      {"Sun Nov  6 09:49:37 1994", 3600s},
      {"Sat, 05 Nov 1994 08:49:37 GMT", 0s},
      {"91201200\xB0", 86400s},
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"1.5", std::nullopt},
      {"soon", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(parseRetryAfter(c.value, now), c.wait);
  }
}

TEST(RetryRules, ContentRangeGivesTheFirstByteOfThePart) {
  // Only the bytes unit with a numeric first position counts; an unknown range, a missing end, or
  // a start too large for 64 bits gives nothing.
  const struct {
    const char* value;
    std::optional<std::uint64_t> start;
  } cases[] = {
      {"bytes 200000-399999/400000", 200000},
      {"bytes 0-9/*", 0},
      {"bytes */400000", std::nullopt},
      {"items 5-9/10", std::nullopt},
      {"bytes 5", std::nullopt},
      {"bytes 99999999999999999999-1/2", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(contentRangeStart(c.value), c.start);
  }
}

// One second doubled for each attempt after the first, then scaled by 1 plus the jitter: attempt 3
// with 0.2 gives 4000 ms times 1.2, which is 4800 ms.
TEST(RetryRules, BackOffDoublesWithinItsJitter) {
  EXPECT_EQ(backoff(1, 0.0), 1000ms);
  EXPECT_EQ(backoff(2, 0.0), 2000ms);
  EXPECT_EQ(backoff(3, 0.0), 4000ms);
  EXPECT_EQ(backoff(1, -0.2), 800ms);
  EXPECT_EQ(backoff(3, 0.2), 4800ms);
}

}  // namespace
}  // namespace pixvane::platform
