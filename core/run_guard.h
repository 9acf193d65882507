#pragma once
// The pool serves one run at a time, and a listing must not replace lists that
// running workers read. Every command that would do either takes a RunGuard
// first; when another run holds it, the command is refused with
// "程序正忙，请稍后再试。" and changes nothing.

#include <optional>

#include "core/app_state.h"

namespace pixvane::core {

class RunGuard {
 public:
  // Window thread only. Empty when a run is already in progress.
  static std::optional<RunGuard> tryEnter(AppState& state);
  // tryEnter, telling the user when it is refused.
  static std::optional<RunGuard> enterOrRefuse(AppState& state);

  RunGuard(RunGuard&& other) noexcept;
  RunGuard& operator=(RunGuard&&) = delete;
  ~RunGuard();

 private:
  explicit RunGuard(AppState& state);
  AppState* state_;
};

}  // namespace pixvane::core
