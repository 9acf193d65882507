#pragma once
// One HTTP request on a thread of its own under a time limit. Every failure
// gives an empty body; the caller never learns why.

#include <atomic>
#include <chrono>
#include <optional>
#include <string_view>

#include "platform/text.h"

namespace pixvane::web {

using platform::Bytes;
using platform::Text;

// Any thread; on the window thread the wait handles window events. The limit
// counts from the call, whatever the window does meanwhile, and bounds the
// request with its retries and the wait alike. A timeoutSeconds of 0 means 90.
Bytes fetchPage(std::string_view address, std::string_view verb = {}, std::string_view proxy = {},
                std::string_view userName = {}, std::string_view password = {},
                std::string_view extraHeaders = {}, std::string_view postData = {},
                int timeoutSeconds = 0, Text* responseHeaders = nullptr);

// Why a listing page could not be read.
enum class PageFailure {
  None,
  ConnectFailed,     // no connection could be made
  TimedOut,          // its limit, or the connection's, came first
  ConnectionBroken,  // the connection ended before the whole answer came
  ServerFailed,      // an answer other than 200; PageReply::status says which
  Stopped,           // the caller's stop flag was set
};

struct PageReply {
  Bytes body;  // whatever the answer's status; empty when none came
  PageFailure failure = PageFailure::None;
  long status = 0;  // the last answer's, 0 when none came
};

struct PageLimits {
  // Set from another thread, or from a window event while the window thread
  // waits, it ends the fetch soon.
  const std::atomic<bool>* stop = nullptr;
  // Besides the page's own limit: the end of a whole listing's time.
  std::optional<std::chrono::steady_clock::time_point> deadline;
};

// A GET of a listing page as fetchPage() makes it, with its limit of 90 s,
// that also says why it failed.
PageReply fetchListingPage(std::string_view address, const PageLimits& limits);

}  // namespace pixvane::web
