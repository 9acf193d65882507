/*
 * Creates the single AppState record on the heap and destroys it again.
 */
#include "core/app_state.h"

namespace pixvane::core {

std::unique_ptr<AppState> allocateState() { return std::make_unique<AppState>(); }

void releaseState(std::unique_ptr<AppState>& state) { state.reset(); }

}  // namespace pixvane::core
