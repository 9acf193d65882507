#pragma once
// Where cells stand in their grid page. Shared by the layout, the scrolling
// and the lookup that turns a clicked canvas back into its cell number.

#include <cstdint>

namespace pixvane::browser {

inline constexpr int kCellsPerRow = 5;
inline constexpr int kCellsPerPage = 600;
inline constexpr int kFirstCanvasLeft = 12;
inline constexpr int kFirstCanvasTop = 12;
inline constexpr int kColumnStep = 166;
inline constexpr int kRowStep = 179;
inline constexpr int kCanvasHeight = 143;  // the check box starts right under it
inline constexpr int kCheckBoxHeight = 20;
inline constexpr int kViewportHeight = 541;
inline constexpr int kFullPageHeight = 21484;    // 120 rows plus 4
inline constexpr int kVisibleRowsHeight = 537;   // the last three rows at the maximum position
inline constexpr int kPageOverlap = 6;           // consecutive grid pages overlap by this much
inline constexpr int kFewestScrolledCells = 16;  // four rows: fewer all fit in the viewport
inline constexpr int kFrameBorder = 6;           // the focus frame's width around a canvas

// The quotient rounded up; value >= 0, divisor > 0.
constexpr std::int64_t roundUpDiv(std::int64_t value, std::int64_t divisor) {
  return (value + divisor - 1) / divisor;
}

}  // namespace pixvane::browser
