// The cookie store under a flood (platform/cookie_store): cookies as page
// answers set them, then the header a request would carry. Input: lines of
// "host", a zero byte and the cookie with its attributes.

#include "platform/cookie_store.h"

#include "platform/cookie_line.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pixvane;
  constexpr std::int64_t kNow = 1700000000;
  platform::CookieStore store;
  std::string_view input = fuzz::bytesOf(data, size);
  std::string_view lastHost;
  while (!input.empty()) {
    const auto end = input.find('\n');
    const auto [host, cookie] = fuzz::fieldsOf<2>(input.substr(0, end));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    if (const auto line = platform::cookieFileLine(host, cookie, kNow)) store.store(*line, kNow);
    fuzz::require(store.size() <= platform::kMostCookies);
    lastHost = host;
  }
  const std::string header = store.headerFor(lastHost, "/", true, kNow);
  // At most every cookie, each within its bound, with its separator.
  fuzz::require(header.size() <= platform::kMostCookies * (platform::kLargestCookie + 3));
  fuzz::require(header.find_first_of("\r\n") == std::string::npos);
  return 0;
}
