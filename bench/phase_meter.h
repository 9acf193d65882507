#pragma once
// Measures one phase of a run: wall time, process CPU time, the window
// thread's CPU time, peak RSS, and the longest stretch in which the window
// thread handled no event (seen by a 2 ms timer that it must serve). That
// timer costs the window thread about 1 % of its time, so a phase that
// measures the window thread's idle cost goes without it.

#include <chrono>
#include <memory>
#include <string>

namespace pixvane::bench {

struct PhaseResult {
  std::string name;
  double wallSeconds = 0;
  double processCpuSeconds = 0;
  double windowCpuSeconds = 0;
  double peakRssMiB = 0;
  double longestStallMs = 0;
};

class PhaseMeter {
 public:
  enum class Stalls { Watched, Unwatched };
  explicit PhaseMeter(std::string name, Stalls stalls = Stalls::Watched);  // window thread only
  ~PhaseMeter();
  PhaseResult finish();

 private:
  struct Watch;
  std::string name_;
  std::chrono::steady_clock::time_point start_;
  double processCpuStart_;
  double windowCpuStart_;
  std::unique_ptr<Watch> watch_;
};

}  // namespace pixvane::bench
