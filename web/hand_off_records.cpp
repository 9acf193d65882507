/*
 * Writes and reads the request and reply records of the hand-off stream, each starting from
 * position 0 after a rewind. The request writer and reader walk the same list of seven field
 * pointers, so the two lists must keep the same order, or fields land in the wrong members.
 */
#include "web/hand_off_records.h"

namespace pixvane::web {
namespace {

constexpr std::string_view kRequestMarker = "Quorbel";
constexpr std::string_view kReplyMarker = "Quorbel_OK";

}  // namespace

void writeRequestRecord(HandOffStream& stream, const RequestRecord& record) {
  stream.rewind();
  stream.writeText(kRequestMarker);
  for (const auto* text : {&record.address, &record.verb, &record.proxy, &record.userName,
                           &record.password, &record.extraHeaders, &record.postData}) {
    stream.writeText(*text);
  }
}

std::optional<RequestRecord> readRequestRecord(HandOffStream& stream) {
  stream.rewind();
  // Fields are read only after the marker matches, so a stream holding anything else gives no
  // record.
  if (stream.readText() != kRequestMarker) return std::nullopt;
  RequestRecord record;
  for (auto* text : {&record.address, &record.verb, &record.proxy, &record.userName,
                     &record.password, &record.extraHeaders, &record.postData}) {
    *text = stream.readText();
  }
  return record;
}

void writeReplyRecord(HandOffStream& stream, std::string_view headers, platform::Bytes body) {
  stream.rewind();
  stream.writeText(kReplyMarker);
  stream.writeText(headers);
  // The body is moved so that writeBytes can take it over when it lands at the end of the content.
  stream.writeBytes(std::move(body));
}

ReplyRecord readReplyRecord(HandOffStream& stream) {
  stream.rewind();
  ReplyRecord record;
  // The headers and body are read even without the marker; only `complete` records its absence.
  record.complete = stream.readText() == kReplyMarker;
  record.headers = stream.readText();
  record.body = stream.readBytes();
  return record;
}

}  // namespace pixvane::web
