#include "web/page_fetch.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/window_wait.h"
#include "web/hand_off_records.h"
#include "web/perform_request.h"

namespace pixvane::web {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultTimeoutSeconds = 90;

// All that the caller and the request thread share. The request thread
// works on a stream of its own and hands it over only as it ends, so a
// request abandoned at the limit reaches nothing of the caller's.
struct Completion {
  std::mutex lock;
  std::condition_variable ended;
  bool threadEnded = false;            // guarded by lock
  HandOffStream stream;                // guarded by lock; the request thread's once it has ended
  platform::AttemptReport report;      // guarded by lock; of the last attempt
  std::atomic<bool> abandoned{false};  // set by the caller at the limit
  bool callerOnWindowThread = false;   // fixed before the thread starts
};

void runRequest(const std::shared_ptr<Completion>& completion, HandOffStream stream,
                Clock::time_point deadline) {
  platform::AttemptReport report;
  try {
    performRequest(stream, completion->abandoned, deadline, report);
  } catch (...) {
    stream.clear();
  }
  {
    const std::lock_guard guard(completion->lock);
    completion->stream = std::move(stream);
    completion->report = report;
    completion->threadEnded = true;
  }
  completion->ended.notify_all();
  if (completion->callerOnWindowThread && !completion->abandoned) platform::wakeWindowThread();
}

bool hasEnded(Completion& completion) {
  const std::lock_guard guard(completion.lock);
  return completion.threadEnded;
}

bool isSet(const std::atomic<bool>* flag) { return flag != nullptr && flag->load(); }

// How soon a worker's wait notices a stop.
constexpr auto kStopCheck = std::chrono::milliseconds(100);

// True when the request thread ended by `deadline` and before a stop. On the
// window thread window events are handled while waiting; the stop comes from
// one of them.
bool waitForRequest(Completion& completion, Clock::time_point deadline,
                    const std::atomic<bool>* stop) {
  if (completion.callerOnWindowThread) {
    while (!hasEnded(completion)) {
      if (Clock::now() >= deadline || isSet(stop)) return false;
      platform::waitForWindowEvents(deadline);
    }
    return true;
  }
  std::unique_lock lock(completion.lock);
  while (!completion.threadEnded) {
    const auto now = Clock::now();
    if (now >= deadline || isSet(stop)) return false;
    completion.ended.wait_until(lock,
                                stop == nullptr ? deadline : std::min(deadline, now + kStopCheck));
  }
  return true;
}

PageFailure failureOf(const platform::AttemptReport& report) {
  switch (report.fault) {
    case platform::TransferFault::None:
      return report.status == 200 ? PageFailure::None : PageFailure::ServerFailed;
    case platform::TransferFault::Refused:
      return PageFailure::ConnectFailed;
    case platform::TransferFault::ConnectTimedOut:
    case platform::TransferFault::TimeBound:
      return PageFailure::TimedOut;
    case platform::TransferFault::Broken:
    case platform::TransferFault::Final:
      break;
  }
  return PageFailure::ConnectionBroken;
}

// The one road of both entries: the request on a thread of its own, waited
// for until its limit, the caller's deadline or a stop.
PageReply fetch(const RequestRecord& record, int timeoutSeconds, const PageLimits& limits,
                Text* responseHeaders) {
  if (responseHeaders != nullptr) responseHeaders->clear();
  HandOffStream stream;
  writeRequestRecord(stream, record);
  const int seconds = timeoutSeconds > 0 ? timeoutSeconds : kDefaultTimeoutSeconds;
  // One deadline for the request and its retries, and for the wait.
  auto deadline = Clock::now() + std::chrono::seconds(seconds);
  if (limits.deadline) deadline = std::min(deadline, *limits.deadline);
  auto completion = std::make_shared<Completion>();
  completion->callerOnWindowThread = platform::onWindowThread();
  std::thread(runRequest, completion, std::move(stream), deadline).detach();
  if (!waitForRequest(*completion, deadline, limits.stop)) {
    completion->abandoned = true;
    return {{}, isSet(limits.stop) ? PageFailure::Stopped : PageFailure::TimedOut, 0};
  }
  const std::lock_guard guard(completion->lock);
  ReplyRecord reply = readReplyRecord(completion->stream);
  if (responseHeaders != nullptr) *responseHeaders = reply.headers;
  if (!reply.complete) reply.body.clear();
  return {std::move(reply.body), failureOf(completion->report), completion->report.status};
}

}  // namespace

Bytes fetchPage(std::string_view address, std::string_view verb, std::string_view proxy,
                std::string_view userName, std::string_view password, std::string_view extraHeaders,
                std::string_view postData, int timeoutSeconds, Text* responseHeaders) {
  try {
    return fetch({Text(address), Text(verb), Text(proxy), Text(userName), Text(password),
                  Text(extraHeaders), Text(postData)},
                 timeoutSeconds, {}, responseHeaders)
        .body;
  } catch (const std::exception&) {
    // No thread, or no memory: a failed fetch like any other.
    return {};
  }
}

PageReply fetchListingPage(std::string_view address, const PageLimits& limits) {
  try {
    return fetch({Text(address), {}, {}, {}, {}, {}, {}}, 0, limits, nullptr);
  } catch (const std::exception&) {
    return {{}, PageFailure::ConnectionBroken, 0};
  }
}

}  // namespace pixvane::web
