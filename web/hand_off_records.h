#pragma once
// The two records of the hand-off stream: the caller's request record and
// the request thread's reply record, each written at position 0.

#include <optional>

#include "platform/text.h"
#include "web/hand_off_stream.h"

namespace pixvane::web {

struct RequestRecord {
  platform::Text address;
  platform::Text verb;
  platform::Text proxy;
  platform::Text userName;
  platform::Text password;
  platform::Text extraHeaders;
  platform::Text postData;
  friend bool operator==(const RequestRecord&, const RequestRecord&) = default;
};

// "Quorbel" and the seven texts in the order above.
void writeRequestRecord(HandOffStream& stream, const RequestRecord& record);
// Nothing when the stream does not start with the marker "Quorbel".
std::optional<RequestRecord> readRequestRecord(HandOffStream& stream);

struct ReplyRecord {
  bool complete = false;  // the marker "Quorbel_OK" was there
  platform::Text headers;
  platform::Bytes body;
};

// "Quorbel_OK", the raw header text, the body.
void writeReplyRecord(HandOffStream& stream, std::string_view headers, platform::Bytes body);
// The marker, a text and a byte string, whatever the marker says.
ReplyRecord readReplyRecord(HandOffStream& stream);

}  // namespace pixvane::web
