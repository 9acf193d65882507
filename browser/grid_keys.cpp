#include "browser/grid_keys.h"

#include <algorithm>

#include "browser/grid.h"
#include "browser/grid_geometry.h"
#include "browser/selection.h"

namespace pixvane::browser {
namespace {

using toolkit::Key;

constexpr int kRowsPerScreen = 3;  // the rows the viewport shows

// Cell n moved by `rows` rows, no further than the first or the last row, in
// its column, or at the last cell where the last row ends before it.
std::int32_t cellRowsAway(std::int32_t n, std::int32_t count, std::int32_t rows) {
  const std::int32_t column = (n - 1) % kCellsPerRow;
  const std::int32_t lastRow = (count - 1) / kCellsPerRow;
  const std::int32_t row = std::clamp((n - 1) / kCellsPerRow + rows, 0, lastRow);
  return std::min(row * kCellsPerRow + column + 1, count);
}

bool opensMenu(const toolkit::Event& key) {
  return key.key == Key::Apps || (key.key == Key::F10 && key.modifiers.shift);
}

bool selectsAll(const toolkit::Event& key) {
  return key.key == Key{'A'} && key.modifiers == toolkit::KeyModifiers{.control = true};
}

}  // namespace

std::int32_t cellAfterKey(std::int32_t n, std::int32_t count, Key key) {
  switch (key) {
    case Key::Left:
      return std::max(n - 1, 1);
    case Key::Right:
      return std::min(n + 1, count);
    case Key::Up:
      return cellRowsAway(n, count, -1);
    case Key::Down:
      return cellRowsAway(n, count, 1);
    case Key::PageUp:
      return cellRowsAway(n, count, -kRowsPerScreen);
    case Key::PageDown:
      return cellRowsAway(n, count, kRowsPerScreen);
    case Key::Home:
      return 1;
    case Key::End:
      return count;
    default:
      return 0;
  }
}

void gridKeyPressed(core::AppState& state, const core::Controls& controls,
                    const toolkit::Event& key) {
  const std::int32_t n = currentCell(state);
  if (n == 0) return;
  if (opensMenu(key)) {
    scrollToCell(state, controls, n);
    showCellMenu(state, controls, n, MenuPlace::AtCell);
  } else if (selectsAll(key)) {
    selectAll(state, controls);
  } else if (key.source == controls.gridViewport.ref()) {
    // No cell is framed yet: the first key shows where the grid stands.
    if (key.key == Key::Space || cellAfterKey(n, cellCount(state), key.key) != 0) {
      gridFocusEntered(state, controls);
    }
  } else if (const std::int32_t to = cellAfterKey(n, cellCount(state), key.key); to != 0) {
    scrollToCell(state, controls, to);
    focusCell(state, controls, to);
  }
}

void gridFocusEntered(core::AppState& state, const core::Controls& controls) {
  const std::int32_t n = currentCell(state);
  if (n == 0) return;
  scrollToCell(state, controls, n);
  focusCell(state, controls, n);
}

}  // namespace pixvane::browser
