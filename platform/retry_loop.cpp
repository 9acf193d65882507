/*
 * Runs one transfer's attempts against a process-wide table of host gates under one mutex.
 * retryTransfer waits on the host's gate through waitForHost, makes an attempt, then either sets
 * the gate with holdHost when the server asked every request to pause, or sleeps its own
 * Retry-After or back-off through pauseUntil. A gate whose time has passed is erased when it is
 * next read. A GoneHosts shared by a run lets later transfers skip a host that refused every
 * attempt.
 */
#include "platform/retry_loop.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "platform/address_split.h"

namespace pixvane::platform {
namespace {

// How soon a raised stop flag ends a wait.
constexpr auto kStopCheck = std::chrono::milliseconds(100);

// Each entry holds the time before which no request may go to that host key.
struct HostGates {
  std::mutex lock;
  std::map<std::string, SteadyClock::time_point> heldUntil;  // guarded by lock
};

// Never released: workers may still ask it as the program ends.
HostGates& hostGates() {
  static HostGates* const gates = new HostGates;
  return *gates;
}

SteadyClock::time_point heldUntil(const std::string& host) {
  HostGates& gates = hostGates();
  const std::lock_guard guard(gates.lock);
  const auto found = gates.heldUntil.find(host);
  // A default time point means not held; waitForHost's loop ends on it.
  if (found == gates.heldUntil.end()) return {};
  if (found->second <= SteadyClock::now()) {
    gates.heldUntil.erase(found);
    return {};
  }
  return found->second;
}

double jitter() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  return std::uniform_real_distribution<double>(-0.2, 0.2)(generator);
}

}  // namespace

bool StopFlags::raised() const {
  return std::any_of(flags_.begin(), flags_.end(),
                     [](const std::atomic<bool>* flag) { return flag != nullptr && flag->load(); });
}

bool pauseUntil(SteadyClock::time_point until, std::optional<SteadyClock::time_point> deadline,
                const StopFlags& stop) {
  // A pause that would outlast the deadline is no use: the caller hears so now.
  if (deadline && until > *deadline) return false;
  // The stop flags are checked before each sleep of at most kStopCheck: with 250 ms left it sleeps
  // 100, 100, then 50 ms.
  while (!stop.raised()) {
    const auto now = SteadyClock::now();
    if (now >= until) return true;
    std::this_thread::sleep_for(std::min<SteadyClock::duration>(until - now, kStopCheck));
  }
  return false;
}

std::string hostKey(std::string_view address) {
  const auto parts = splitAddress(address);
  if (!parts) return {};
  return parts->host + ":" + std::to_string(parts->port);
}

void holdHost(const std::string& host, SteadyClock::time_point until) {
  HostGates& gates = hostGates();
  const std::lock_guard guard(gates.lock);
  auto& held = gates.heldUntil[host];
  // operator[] creates a missing entry at the clock's epoch, so the first hold always sets it;
  // after that only a later time wins, and holding to t+5 s after t+10 s keeps t+10 s.
  held = std::max(held, until);
}

bool waitForHost(const std::string& host, std::optional<SteadyClock::time_point> deadline,
                 const StopFlags& stop) {
  // Another worker may hold the host again while this one waits.
  for (auto until = heldUntil(host); until != SteadyClock::time_point{}; until = heldUntil(host)) {
    // The gate is read again after each pause, because another worker may have moved it later
    // meanwhile.
    if (!pauseUntil(until, deadline, stop)) return false;
  }
  // Even with no gate held, a raised stop flag fails the wait, so no attempt starts after a stop.
  return !stop.raised();
}

bool GoneHosts::contains(const std::string& host) const {
  const std::lock_guard guard(lock_);
  return hosts_.contains(host);
}

void GoneHosts::add(const std::string& host) {
  const std::lock_guard guard(lock_);
  hosts_.insert(host);
}

RetryOutcome retryTransfer(const std::string& host, const RetryPlan& plan,
                           const std::function<AttemptReport()>& attempt) {
  RetryOutcome outcome;
  if (plan.goneHosts != nullptr && plan.goneHosts->contains(host)) {
    outcome.hostGone = true;
    outcome.last.fault = TransferFault::Refused;
    return outcome;
  }
  // Stays true only while every attempt made so far ended Refused.
  bool everyAttemptRefused = true;
  while (outcome.attempts < plan.mostAttempts && waitForHost(host, plan.deadline, plan.stop)) {
    outcome.last = attempt();
    ++outcome.attempts;
    if (outcome.last.fault != TransferFault::Refused) everyAttemptRefused = false;
    if (!worthRetrying(outcome.last) || outcome.attempts == plan.mostAttempts ||
        plan.stop.raised()) {
      break;
    }
    const auto& asked = outcome.last.retryAfter;
    // A Retry-After above kLongestRetryAfter ends the loop with that answer as the last report:
    // 120 s is not waited for.
    if (asked && *asked > kLongestRetryAfter) break;
    const auto now = SteadyClock::now();
    if (asked && hostAskedForPause(outcome.last)) {
      holdHost(host, now + *asked);
      // No pause here; the next waitForHost sleeps until the gate, the same gate every other
      // thread waiting on this host sees.
      continue;  // the gate makes the wait
    }
    // A Retry-After that is not a host pause (a 500, say) is waited out by this transfer alone;
    // without one, after two attempts with jitter 0.1 the wait is 2000 × 1.1 = 2200 ms.
    const auto wait = asked ? std::chrono::duration_cast<std::chrono::milliseconds>(*asked)
                            : backoff(outcome.attempts, jitter());
    if (!pauseUntil(now + wait, plan.deadline, plan.stop)) break;
  }
  // Only a loop that made all mostAttempts attempts marks the host; one cut short by a stop, the
  // deadline or a long Retry-After leaves it unmarked.
  if (plan.goneHosts != nullptr && everyAttemptRefused && outcome.attempts == plan.mostAttempts) {
    plan.goneHosts->add(host);
  }
  return outcome;
}

}  // namespace pixvane::platform
