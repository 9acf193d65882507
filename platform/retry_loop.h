#pragma once
// Attempts at one transfer, repeated while its failures are worth another
// attempt, with the pauses between them, and the one gate per host that a
// server's request to slow down sets for every thread of the process.

#include <atomic>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/retry_rules.h"

namespace pixvane::platform {

using SteadyClock = std::chrono::steady_clock;

// Flags that end a wait, and the attempts, when another thread sets one.
class StopFlags {
 public:
  StopFlags() = default;
  StopFlags(std::initializer_list<const std::atomic<bool>*> flags) : flags_(flags) {}
  bool raised() const;

 private:
  std::vector<const std::atomic<bool>*> flags_;  // null entries are none
};

// Any thread: sleeps until `until`. False at once when `deadline` comes
// before `until`, and when a stop flag ends the pause (noticed within a
// tenth of a second).
bool pauseUntil(SteadyClock::time_point until, std::optional<SteadyClock::time_point> deadline,
                const StopFlags& stop);

// The host and port that a gate is kept for; empty for no address.
std::string hostKey(std::string_view address);

// Any thread: no request of the process goes to `host` (a hostKey()) before
// `until`. A later hold of the same host stands; an earlier one changes
// nothing.
void holdHost(const std::string& host, SteadyClock::time_point until);

// Any thread: waits while `host` is held. False as pauseUntil() says.
bool waitForHost(const std::string& host, std::optional<SteadyClock::time_point> deadline,
                 const StopFlags& stop);

// Hosts that refused the connection through every attempt at one transfer
// of a run (a batch download, a grid's thumbnails): the rest of the run's
// transfers to them fail at once instead of each waiting through its own
// back-off. Any thread.
class GoneHosts {
 public:
  bool contains(const std::string& host) const;
  void add(const std::string& host);

 private:
  mutable std::mutex lock_;
  std::unordered_set<std::string> hosts_;  // guarded by lock_
};

struct RetryPlan {
  int mostAttempts = 1;
  GoneHosts* goneHosts = nullptr;  // the run's, if it keeps them
  // All attempts and pauses together end by then.
  std::optional<SteadyClock::time_point> deadline;
  StopFlags stop;
};

struct RetryOutcome {
  AttemptReport last;  // the last attempt's; its fault is Final when none was made
  int attempts = 0;
  bool hostGone = false;  // none was made: the host had refused every attempt before
};

// Runs `attempt` until it succeeds, fails for good, or the plan runs out.
// Before each attempt it waits for the host's gate; between attempts it
// waits what the server asked (a longer wait than kLongestRetryAfter ends
// the attempts at once), else the back-off. A host that refused all
// mostAttempts goes into the plan's goneHosts. `host` is a hostKey().
RetryOutcome retryTransfer(const std::string& host, const RetryPlan& plan,
                           const std::function<AttemptReport()>& attempt);

}  // namespace pixvane::platform
