#include "web/perform_request.h"

#include <optional>

#include "platform/address_split.h"
#include "platform/http.h"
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
};

// Opens session, connection and request, sends, reads the body and writes
// the reply record; the handles close in reverse order on the way out.
// Nothing when no reply record was written.
std::optional<Reply> exchange(const RequestRecord& record, const Text& host, HandOffStream& stream,
                              const std::atomic<bool>& cancel) {
  const auto session = platform::openSession(platform::kUserAgent, noneWhenBlank(record.proxy));
  if (!session) return std::nullopt;
  const auto connection =
      platform::connect(*session, host, portOfUrl(record.address), noneWhenBlank(record.userName),
                        noneWhenBlank(record.password));
  if (!connection) return std::nullopt;
  const VerbChoice choice = chooseVerb(record.verb);
  const auto request = platform::openRequest(
      *connection, verbToOpen(choice, record.verb), pathOfUrl(record.address), "HTTP/1.1",
      {.secure = false, .cookies = platform::ResponseCookies::Ignore, .cancel = &cancel});
  if (!request) return std::nullopt;

  const Text headers = completeHeaders(record.extraHeaders, record.address);
  switch (choice) {
    case VerbChoice::Get:
      request->send(headers, {});
      break;
    case VerbChoice::Post:
      request->send(withPostHeaders(headers, record.postData), record.postData);
      break;
    case VerbChoice::Other:
      return std::nullopt;
  }
  // In one read, which hands the body over: a page can be tens of megabytes,
  // and the reply record takes it over too.
  Bytes body = request->read(platform::kLargestBody);
  Reply reply{headerBufferText(request->rawHeaders()), {}};
  writeReplyRecord(stream, reply.headerText, std::move(body));
  // After a redirect the response, and so its cookies, come from another host.
  if (const auto sender = platform::splitAddress(request->responseAddress()))
    reply.senderHost = sender->host;
  return reply;
}

}  // namespace

bool performRequest(HandOffStream& stream, const std::atomic<bool>& cancel) {
  const auto record = readRequestRecord(stream);
  if (!record) return false;
  stream.clear();
  const Text host = hostOfUrl(record->address);
  const auto reply = exchange(*record, host, stream, cancel);
  // A request abandoned at its limit stores nothing any more.
  if (!reply || cancel) return false;
  // Last, after the handles have closed.
  for (const CookieLine& cookie : cookieLines(reply->headerText)) {
    platform::setCookie("http://" + reply->senderHost, cookie.name, cookie.data);
  }
  return true;
}

}  // namespace pixvane::web
