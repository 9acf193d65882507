/*
 * Times one phase on the thread that builds the meter. The clocks and the wall time are read at
 * construction, and finish reads them again and returns the differences. When stalls are watched,
 * a 2 ms timer that the event loop must serve records the longest gap between its ticks.
 */
#include "bench/phase_meter.h"

#include <sys/resource.h>
#include <time.h>

#include <QTimer>
#include <algorithm>

namespace pixvane::bench {
namespace {

// Returns the given clock's seconds and nanoseconds as one number of seconds.
double cpuSeconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// On Linux, ru_maxrss counts kibibytes, so dividing by 1024 gives MiB. It is the peak of the whole
// process so far, not of this phase alone.
double peakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

struct PhaseMeter::Watch {
  QTimer timer;
  std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
  double longestMs = 0;

  // A tick can only run when the event loop is free, so any gap well over 2 ms means the thread
  // was busy handling something else.
  Watch() {
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(2);
    QObject::connect(&timer, &QTimer::timeout, [this] { note(); });
    timer.start();
  }
  void note() {
    const auto now = std::chrono::steady_clock::now();
    longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  }
};

PhaseMeter::PhaseMeter(std::string name, Stalls stalls)
    : name_(std::move(name)),
      start_(std::chrono::steady_clock::now()),
      processCpuStart_(cpuSeconds(CLOCK_PROCESS_CPUTIME_ID)),
      windowCpuStart_(cpuSeconds(CLOCK_THREAD_CPUTIME_ID)),
      watch_(stalls == Stalls::Watched ? std::make_unique<Watch>() : nullptr) {}

PhaseMeter::~PhaseMeter() = default;

PhaseResult PhaseMeter::finish() {
  // Records the stretch since the last tick, so a stall that lasts up to finish still counts.
  if (watch_) watch_->note();
  PhaseResult result;
  result.name = name_;
  result.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  result.processCpuSeconds = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processCpuStart_;
  // This clock belongs to the calling thread, so finish must run on the thread that built the
  // meter.
  result.windowCpuSeconds = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - windowCpuStart_;
  result.peakRssMiB = peakRssMiB();
  result.longestStallMs = watch_ ? watch_->longestMs : 0;
  return result;
}

}  // namespace pixvane::bench
