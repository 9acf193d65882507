#pragma once
// Addresses as they go on the wire.

#include <string>
#include <string_view>

namespace pixvane::platform {

// Percent-encodes, byte for byte, the bytes that cannot stand raw in a
// request line (space, control bytes, 0x80 and above); every other byte,
// "%" included, stays as it is, so the server sees the same bytes.
std::string percentEncodeRaw(std::string_view text);

// The same for an address in a header line, where only the control bytes
// (below 0x20, and 0x7F) cannot stand raw: a CR or LF there would end the
// line and start one of the sender's choosing.
std::string percentEncodeControls(std::string_view text);

}  // namespace pixvane::platform
