#pragma once
// The pictures that canvases draw, decoded once at their drawn size and kept
// for the most recently drawn canvases only: a grid of thousands of cells
// holds its thumbnails as file bytes on disk and decodes the few it shows.
// Window thread only.

#include <cstdint>
#include <functional>

#include "toolkit/pictures/picture_decoder.h"

namespace pixvane::toolkit {

inline constexpr int kCachedPictures = 256;

// A key no picture has had before: a canvas takes a new one whenever what it
// draws changes.
std::uint64_t newPictureKey();

// The picture kept for `key`, made with `decode` when it is not kept. The
// reference holds until the next call.
const DrawnPicture& cachedPicture(std::uint64_t key, const std::function<DrawnPicture()>& decode);
// The picture kept for `key`, if it is; the pointer holds until the next call.
const DrawnPicture* keptPicture(std::uint64_t key);
void keepPicture(std::uint64_t key, DrawnPicture picture);
void forgetPicture(std::uint64_t key);

}  // namespace pixvane::toolkit
