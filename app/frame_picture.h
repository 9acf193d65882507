#pragma once
// FocusFrame's pictures, made by the program itself so the build is
// reproducible: a GIF89a of two colours, a solid border around a white
// inside that is marked transparent.

#include <cstdint>

#include "browser/grid_geometry.h"
#include "platform/text.h"

namespace pixvane::app {

struct Rgb {
  std::uint8_t red, green, blue;
};

inline constexpr int kFrameWidth = 162;
inline constexpr int kFrameHeight = 175;

platform::Bytes framePicture(Rgb border);

}  // namespace pixvane::app
