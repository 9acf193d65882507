// A response's raw header text as the page fetch reads it: its Set-Cookie
// lines (web/cookie_lines) and each cookie as the line the cookie store
// takes for the host that sent it (platform/cookie_line, as setCookie calls it).

#include <algorithm>

#include "platform/cookie_line.h"
#include "tests/fuzz/fuzz_input.h"
#include "web/cookie_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pixvane;
  constexpr std::int64_t kNow = 1700000000;
  const auto headers = platform::textFromBytes(fuzz::bytesOf(data, size));
  for (const web::CookieLine& cookie : web::cookieLines(headers)) {
    const auto stored = cookie.name.empty() ? cookie.data : cookie.name + "=" + cookie.data;
    if (const auto line = platform::cookieFileLine("hi.baidu.com", stored, kNow)) {
      fuzz::require(std::ranges::count(*line, '\t') == 6);
    }
  }
  return 0;
}
