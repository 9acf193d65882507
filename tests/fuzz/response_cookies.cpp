// A response's raw header text as the page fetch reads it: its Set-Cookie
// lines (web/cookie_lines) and each cookie as the line the cookie store
// takes for the host that sent it (platform/cookie_line, as setCookie calls it).

#include <algorithm>
#include <vector>

#include "platform/cookie_line.h"
#include "platform/text.h"
#include "tests/fuzz/fuzz_input.h"
#include "web/cookie_lines.h"

namespace {

// What follows the marker on each line that begins with it.
std::vector<std::string_view> setCookieRests(std::string_view headers) {
  constexpr std::string_view kMarker = "set-cookie: ";
  std::vector<std::string_view> rests;
  for (std::size_t start = 0; start < headers.size();) {
    std::string_view line = headers.substr(start, headers.find('\n', start) - start);
    start += line.size() + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.size() >= kMarker.size() &&
        std::equal(kMarker.begin(), kMarker.end(), line.begin(),
                   [](char a, char b) { return a == pixvane::platform::asciiLower(b); })) {
      rests.push_back(line.substr(kMarker.size()));
    }
  }
  return rests;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pixvane;
  constexpr std::int64_t kNow = 1700000000;
  const auto headers = platform::textFromBytes(fuzz::bytesOf(data, size));
  const auto cookies = web::cookieLines(headers);
  // Each cookie is the rest of a line that begins with the marker, never a
  // marker found inside another header's value.
  const auto rests = setCookieRests(headers);
  fuzz::require(cookies.size() == rests.size());
  for (std::size_t i = 0; i < cookies.size(); ++i) {
    const web::CookieLine& cookie = cookies[i];
    const auto stored = cookie.name.empty() ? cookie.data : cookie.name + "=" + cookie.data;
    // An "=" that is the second byte of a double-byte character splits nothing.
    if (platform::findText(rests[i], "=") == -1) {
      fuzz::require(cookie.name.empty() && cookie.data == rests[i]);
    } else {
      fuzz::require(cookie.name + "=" + cookie.data == rests[i]);
    }
    if (const auto line = platform::cookieFileLine("hi.baidu.com", stored, kNow)) {
      fuzz::require(std::ranges::count(*line, '\t') == 6);
    }
  }
  return 0;
}
