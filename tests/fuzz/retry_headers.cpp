// The two answer headers that decide a retry and a resume: Retry-After and
// Content-Range (platform/retry_rules). Input: the header's value.

#include "platform/retry_rules.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pixvane;
  const std::string_view value = fuzz::bytesOf(data, size);
  const auto now = std::chrono::system_clock::now();
  if (const auto wait = platform::parseRetryAfter(value, now)) {
    fuzz::require(wait->count() >= 0);
  }
  if (const auto start = platform::contentRangeStart(value)) {
    fuzz::require(value.starts_with("bytes "));
  }
  return 0;
}
