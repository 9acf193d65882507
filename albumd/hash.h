#pragma once
// A 64-bit hash of bytes that is the same from run to run, so that the
// addresses a fault picks and the tags of pictures can be repeated. Pure.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pixvane::albumd {

std::uint64_t hashBytes(std::string_view bytes, std::uint64_t seed = 0);

// A tag for `size` bytes that `named` tells apart from other versions: the
// bytes themselves, or what identifies a version of a file.
std::string versionTag(std::string_view named, std::size_t size);

}  // namespace pixvane::albumd
