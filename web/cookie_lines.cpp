#include "web/cookie_lines.h"

namespace pixvane::web {

std::vector<CookieLine> cookieLines(std::string_view headerText) {
  static constexpr std::string_view kMarker = "Set-Cookie: ";
  std::vector<CookieLine> cookies;
  for (const std::string_view line : platform::headerLines(headerText)) {
    // Only where the line begins: another header may carry the marker in
    // a value of the sender's choosing.
    if (platform::findText(line, kMarker, 1, platform::Case::IgnoreAscii) != 1) continue;
    const std::string_view rest = line.substr(kMarker.size());
    const int equals = platform::findText(rest, "=");
    if (equals == -1) {
      cookies.push_back({{}, platform::Text(rest)});
    } else {
      const auto at = static_cast<std::size_t>(equals - 1);
      cookies.push_back({platform::Text(rest.substr(0, at)), platform::Text(rest.substr(at + 1))});
    }
  }
  return cookies;
}

}  // namespace pixvane::web
