#pragma once
// A 64-bit hash of bytes that is the same from run to run, so that the
// addresses a fault picks and the tags of pictures can be repeated. Pure.

#include <cstdint>
#include <string_view>

namespace pixvane::albumd {

std::uint64_t hashBytes(std::string_view bytes, std::uint64_t seed = 0);

}  // namespace pixvane::albumd
