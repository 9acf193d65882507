#pragma once
// Addresses as they go on the wire.

#include <string>
#include <string_view>

namespace pixvane::platform {

// Percent-encodes, byte for byte, the bytes that cannot stand raw in a
// request line (space, control bytes, 0x80 and above); every other byte,
// "%" included, stays as it is, so the server sees the same bytes.
std::string percentEncodeRaw(std::string_view text);

}  // namespace pixvane::platform
