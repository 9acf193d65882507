#pragma once
// Comment segments in JPEG bytes: a stamp that makes shared pictures differ,
// and filler that brings a picture to a realistic size. Pure.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pixvane::albumd {

// Inserts a comment segment holding `text` right after the start-of-image
// marker and returns the offset of `text` in the result; none when `jpeg` does
// not begin with the marker or `text` does not fit in one segment.
std::optional<std::size_t> insertComment(std::string& jpeg, std::string_view text);

// Inserts comment segments of filler until `jpeg` is `size` bytes long; a
// picture already that large, or within 3 bytes of it, stays as it is.
void padJpeg(std::string& jpeg, std::size_t size);

}  // namespace pixvane::albumd
