#pragma once

#include <string_view>

#include "platform/text.h"

namespace pixvane::catalogue {

// A text as one segment of an address path: "/", "?", "#" and "%", which
// would change the address, and the bytes that cannot stand raw in a request
// line (space, control bytes, bytes of 0x80 and above) become %XX byte for
// byte, so the service still receives the text's own bytes. Pure.
platform::Text encodePathSegment(std::string_view text);

}  // namespace pixvane::catalogue
