#pragma once
// A small decoder for the PCX pictures a canvas shows: run-length encoded,
// 8 bits per pixel with one plane (palette after a 0x0C marker at the end,
// grey levels when the marker is missing) or three planes (red, green, blue),
// and 1 bit per pixel with one plane (monochrome). The input is hostile:
// every read is bounds-checked, sizes are limited, and pixel data that runs
// short leaves the rest of the picture black. Pure: no Qt.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pixvane::toolkit {

// A decoded picture, rows top to bottom, pixels as 0xFFRRGGBB.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};

// A few hundred bytes can declare any size, and the decode runs on the window
// thread: a million pixels decode and scale in a few milliseconds, sixteen
// million took far too long for the window to stay responsive.
inline constexpr int kPcxLargestSide = 16384;
inline constexpr std::int64_t kPcxMostPixels = std::int64_t{1024} * 1024;

// Nothing for a header it does not support or sizes beyond the limits.
std::optional<Pixels> decodePcx(std::string_view bytes);

}  // namespace pixvane::toolkit
