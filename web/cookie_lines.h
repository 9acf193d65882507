#pragma once
// The cookies in a raw response header text, as the page fetch stores them.

#include <string_view>
#include <vector>

#include "platform/text.h"

namespace pixvane::web {

struct CookieLine {
  platform::Text name;
  platform::Text data;  // the value with its attributes
  friend bool operator==(const CookieLine&, const CookieLine&) = default;
};

// Lines split at LF, a CR before it dropped. A line that begins with
// "Set-Cookie: " (any case of letters) gives a cookie: what follows the
// marker splits at its first "=" into name and data (no "=": empty name,
// the rest as data).
std::vector<CookieLine> cookieLines(std::string_view headerText);

}  // namespace pixvane::web
