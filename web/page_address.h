#pragma once
// The page fetch's reading of an address: what it connects with. Lenient on
// purpose, as listing pages hand over addresses: the scheme "http://" is
// looked for case-sensitively, and without it the host starts at the
// beginning of the address. Strict splitting: platform/address_split.h.

#include <string_view>

#include "platform/text.h"

namespace pixvane::web {

// The host, lower-cased, with ":" and the port only when keepPort is true.
platform::Text hostOfUrl(std::string_view address, bool keepPort = false);
// From the first "/" after the host to the end (query included), or "/".
platform::Text pathOfUrl(std::string_view address);
// The number after the host's ":", or 80 when the host has no ":".
int portOfUrl(std::string_view address);

}  // namespace pixvane::web
