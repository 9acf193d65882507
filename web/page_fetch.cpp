#include "web/page_fetch.h"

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
  std::atomic<bool> abandoned{false};  // set by the caller at the limit
  bool callerOnWindowThread = false;   // fixed before the thread starts
};

void runRequest(const std::shared_ptr<Completion>& completion, HandOffStream stream,
                Clock::time_point deadline) {
  try {
    performRequest(stream, completion->abandoned, deadline);
  } catch (...) {
    stream.clear();
  }
  {
    const std::lock_guard guard(completion->lock);
    completion->stream = std::move(stream);
    completion->threadEnded = true;
  }
  completion->ended.notify_all();
  if (completion->callerOnWindowThread && !completion->abandoned) platform::wakeWindowThread();
}

bool hasEnded(Completion& completion) {
  const std::lock_guard guard(completion.lock);
  return completion.threadEnded;
}

// True when the request thread ended by `deadline`. On the window thread
// window events are handled while waiting.
bool waitForRequest(Completion& completion, Clock::time_point deadline) {
  if (completion.callerOnWindowThread) {
    while (!hasEnded(completion)) {
      if (Clock::now() >= deadline) return false;
      platform::waitForWindowEvents(deadline);
    }
    return true;
  }
  std::unique_lock lock(completion.lock);
  return completion.ended.wait_until(lock, deadline,
                                     [&completion] { return completion.threadEnded; });
}

}  // namespace

Bytes fetchPage(std::string_view address, std::string_view verb, std::string_view proxy,
                std::string_view userName, std::string_view password, std::string_view extraHeaders,
                std::string_view postData, int timeoutSeconds, Text* responseHeaders) {
  try {
    HandOffStream stream;
    writeRequestRecord(stream, {Text(address), Text(verb), Text(proxy), Text(userName),
                                Text(password), Text(extraHeaders), Text(postData)});
    const int seconds = timeoutSeconds > 0 ? timeoutSeconds : kDefaultTimeoutSeconds;
    const std::chrono::milliseconds limit(std::int64_t{seconds} * 1000);

    // One deadline for the request and its retries, and for the wait.
    const auto deadline = Clock::now() + limit;
    auto completion = std::make_shared<Completion>();
    completion->callerOnWindowThread = platform::onWindowThread();
    std::thread(runRequest, completion, std::move(stream), deadline).detach();
    if (!waitForRequest(*completion, deadline)) {
      completion->abandoned = true;
      if (responseHeaders != nullptr) responseHeaders->clear();
      return {};
    }
    ReplyRecord reply;
    {
      const std::lock_guard guard(completion->lock);
      reply = readReplyRecord(completion->stream);
    }
    if (responseHeaders != nullptr) *responseHeaders = reply.headers;
    return reply.complete ? std::move(reply.body) : Bytes();
  } catch (const std::exception&) {
    // No thread, or no memory: a failed fetch like any other.
    return {};
  }
}

}  // namespace pixvane::web
