/*
 * Grants one window-thread run at a time by setting runInProgress while a guard lives and clearing
 * it when the guard is destroyed.
 */
#include "core/run_guard.h"

#include "core/show_message.h"
#include "platform/encoding.h"

namespace pixvane::core {

using namespace platform::literals;

std::optional<RunGuard> RunGuard::tryEnter(AppState& state) {
  if (state.runInProgress) return std::nullopt;
  // The private constructor sets the flag; the guard is then moved into the optional.
  return RunGuard(state);
}

std::optional<RunGuard> RunGuard::enterOrRefuse(AppState& state) {
  auto guard = tryEnter(state);
  if (!guard) showMessage("程序正忙，请稍后再试。"_gbk);
  return guard;
}

RunGuard::RunGuard(AppState& state) : state_(&state) { state.runInProgress = true; }

// Nulling the source means only the final owner clears runInProgress on destruction.
RunGuard::RunGuard(RunGuard&& other) noexcept : state_(other.state_) { other.state_ = nullptr; }

RunGuard::~RunGuard() {
  if (state_ != nullptr) state_->runInProgress = false;
}

}  // namespace pixvane::core
