#include "web/perform_request.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "platform/address_split.h"
#include "platform/http.h"
#include "platform/retry_loop.h"
#include "web/cookie_lines.h"
#include "web/hand_off_records.h"
#include "web/page_address.h"
#include "web/request_headers.h"

namespace pixvane::web {
namespace {

using platform::Bytes;
using platform::Text;

// A proxy or credential of nothing but spaces is none at all.
std::string_view noneWhenBlank(const Text& text) {
  return platform::removeSpaces(text).empty() ? std::string_view() : std::string_view(text);
}

Text headerBufferText(const std::optional<Text>& rawHeaders) {
  if (rawHeaders && rawHeaders->size() < kHeaderBufferBytes) {
    return platform::textFromBytes(*rawHeaders);
  }
  return Text(kHeaderBufferBytes, ' ');
}

std::string_view verbToOpen(VerbChoice choice, const Text& verb) {
  switch (choice) {
    case VerbChoice::Get:
      return "GET";
    case VerbChoice::Post:
      return "POST";
    case VerbChoice::Other:
      break;
  }
  return verb;
}

struct Reply {
  Text headerText;  // as in the reply record
  Text senderHost;  // of the response that the header text is from
  Bytes body;
};

// Opens session, connection and request, sends and reads the body; the
// handles close in reverse order on the way out. Nothing in `reply` when no
// request could be made.
platform::AttemptReport exchange(const RequestRecord& record, const Text& host,
                                 const std::atomic<bool>& cancel,
                                 const platform::HttpTimeouts& timeouts,
                                 std::optional<Reply>& reply) {
  reply.reset();
  const auto session =
      platform::openSession(platform::kUserAgent, noneWhenBlank(record.proxy), timeouts);
  if (!session) return {};
  const auto connection =
      platform::connect(*session, host, portOfUrl(record.address), noneWhenBlank(record.userName),
                        noneWhenBlank(record.password));
  if (!connection) return {};
  const VerbChoice choice = chooseVerb(record.verb);
  const auto request =
      platform::openRequest(*connection, verbToOpen(choice, record.verb), pathOfUrl(record.address),
                            "HTTP/1.1", {.secure = false, .cancel = &cancel});
  if (!request) return {};

  const Text headers = completeHeaders(record.extraHeaders, record.address);
  switch (choice) {
    case VerbChoice::Get:
      request->send(headers, {});
      break;
    case VerbChoice::Post:
      request->send(withPostHeaders(headers, record.postData), record.postData);
      break;
    case VerbChoice::Other:
      return {};
  }
  // In one read, which hands the body over: a page can be tens of megabytes,
  // and the reply record takes it over too.
  reply = Reply{headerBufferText(request->rawHeaders()), {}, request->read(platform::kLargestBody)};
  // After a redirect the response, and so its cookies, come from another host.
  if (const auto sender = platform::splitAddress(request->responseAddress()))
    reply->senderHost = sender->host;
  return request->report();
}

// As for a picture: enough to ride out a busy moment, few enough that a
// service that is down is reported within seconds (1 s, 2 s, 4 s apart).
constexpr int kPageAttempts = 4;

// The request, and again while its failures are worth it, until `deadline`.
std::optional<Reply> exchangeRetrying(const RequestRecord& record, const Text& host,
                                      const std::atomic<bool>& cancel,
                                      platform::SteadyClock::time_point deadline,
                                      platform::AttemptReport& last) {
  std::optional<Reply> reply;
  const platform::RetryPlan plan{kPageAttempts, nullptr, deadline, {&cancel}};
  last = platform::retryTransfer(platform::hostKey(record.address), plan, [&] {
           // Each attempt gets what is left of the page's time.
           const auto left =
               std::chrono::ceil<std::chrono::seconds>(deadline - platform::SteadyClock::now());
           const platform::HttpTimeouts timeouts{.total = std::max(left, std::chrono::seconds(1))};
           return exchange(record, host, cancel, timeouts, reply);
         }).last;
  return reply;
}

}  // namespace

bool performRequest(HandOffStream& stream, const std::atomic<bool>& cancel,
                    platform::SteadyClock::time_point deadline, platform::AttemptReport& last) {
  const auto record = readRequestRecord(stream);
  if (!record) return false;
  stream.clear();
  const Text host = hostOfUrl(record->address);
  auto reply = exchangeRetrying(*record, host, cancel, deadline, last);
  if (!reply) return false;
  writeReplyRecord(stream, reply->headerText, std::move(reply->body));
  // A request abandoned at its limit stores nothing any more.
  if (cancel) return false;
  // Last, after the handles have closed.
  for (const CookieLine& cookie : cookieLines(reply->headerText)) {
    platform::setCookie("http://" + reply->senderHost, cookie.name, cookie.data);
  }
  return true;
}

}  // namespace pixvane::web
