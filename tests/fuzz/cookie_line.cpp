// One cookie as the line the cookie store takes (platform/cookie_line).
// Input: the host, a zero byte, the cookie with its attributes.

#include "platform/cookie_line.h"

#include <algorithm>

#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pixvane;
  constexpr std::int64_t kNow = 1700000000;
  const auto [host, cookie] = fuzz::fieldsOf<2>(fuzz::bytesOf(data, size));
  if (const auto line = platform::cookieFileLine(host, cookie, kNow)) {
    // Seven fields: nothing of the host's or the cookie's may add a tab.
    fuzz::require(std::ranges::count(*line, '\t') == 6);
  }
  return 0;
}
