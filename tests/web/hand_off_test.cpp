/*
 * Tests HandOffStream's two encodings and the request and reply records built on it. A text is
 * written with a zero byte after it and read up to the next zero. A byte string is written as a
 * four-byte length, low byte first, followed by the bytes. Reading past the end gives empty
 * values. Each record starts with a marker text, and a reader that finds another marker, or none,
 * reports no request or an incomplete reply.
 */
#include <gtest/gtest.h>

#include "web/hand_off_records.h"
#include "web/hand_off_stream.h"

namespace pixvane::web {
namespace {

using namespace std::string_literals;

TEST(HandOffStream, TextsEndWithZeroAndByteStringsCarryTheirLength) {
  HandOffStream stream;
  stream.writeText("ab");
  stream.writeText("");
  stream.writeBytes("x\0y"s);
  // Writing a text stops at its first zero byte, so only "cut" and its terminator are stored. The
  // two empty reads after it run past the end.
  stream.writeText("cut\0off"s);
  stream.rewind();
  EXPECT_EQ(stream.readText(), "ab");
  EXPECT_EQ(stream.readText(), "");
  EXPECT_EQ(stream.readBytes(), "x\0y"s);
  EXPECT_EQ(stream.readText(), "cut");
  EXPECT_EQ(stream.readText(), "");
  EXPECT_EQ(stream.readBytes(), "");

  // The bytes themselves: "ab" 0, 0, then 03 00 00 00 "x" 0 "y".
  stream.clear();
  stream.writeText("ab");
  stream.writeText("");
  stream.writeBytes("x\0y"s);
  stream.rewind();
  // Reading the bytes as texts splits them at every zero. The length 3 reads as "\x03", its three
  // zero high bytes give two empty texts, "y" runs to the end, and the last read is past the end.
  for (const std::string& expected : {"ab"s, ""s, "\x03"s, ""s, ""s, "x"s, "y"s, ""s}) {
    EXPECT_EQ(stream.readText(), expected);
  }
}

TEST(HandOffStream, ReadingPastTheEndGivesNothing) {
  HandOffStream stream;
  stream.writeBytes(std::string(300, 'b'));
  stream.rewind();
  EXPECT_EQ(stream.readBytes().size(), 300u);
  EXPECT_EQ(stream.readText(), "");
  EXPECT_EQ(stream.readBytes(), "");

  // A length running past the end gives the bytes that are there.
  HandOffStream cut;
  // Read as bytes, "\x09" followed by three zeros forms a length of 9. Only "abc" and its zero
  // follow, so those four bytes come back.
  cut.writeText("\x09");
  cut.writeText("");
  cut.writeText("");
  cut.writeText("abc");
  cut.rewind();
  EXPECT_EQ(cut.readBytes(), "abc\0"s);
}

TEST(HandOffRecords, RequestRecordRoundTripsAndNeedsItsMarker) {
  const RequestRecord record{"http://h/p", "POST", "proxy:8080", "u", "p", "A: 1\r\n", "a=1"};
  HandOffStream stream;
  writeRequestRecord(stream, record);
  EXPECT_EQ(readRequestRecord(stream), record);

  HandOffStream reply;
  writeReplyRecord(reply, "HTTP/1.1 200 OK\r\n\r\n", "body");
  // A reply record starts with a different marker, so reading it as a request gives nullopt, just
  // as an empty stream does.
  EXPECT_EQ(readRequestRecord(reply), std::nullopt);
  HandOffStream empty;
  EXPECT_EQ(readRequestRecord(empty), std::nullopt);
}

TEST(HandOffRecords, ReplyRecordIsCompleteOnlyWithItsMarker) {
  HandOffStream stream;
  writeReplyRecord(stream, "headers", "b\0dy"s);
  ReplyRecord reply = readReplyRecord(stream);
  EXPECT_TRUE(reply.complete);
  EXPECT_EQ(reply.headers, "headers");
  EXPECT_EQ(reply.body, "b\0dy"s);

  // A request thread that gave up leaves the stream empty or unanswered.
  HandOffStream empty;
  reply = readReplyRecord(empty);
  EXPECT_FALSE(reply.complete);
  EXPECT_EQ(reply.body, "");
  HandOffStream request;
  writeRequestRecord(request, {"http://h/", "", "", "", "", "", ""});
  EXPECT_FALSE(readReplyRecord(request).complete);

  // The marker is compared byte for byte.
  HandOffStream lower;
  // This marker differs from the real one only in letter case, and that is enough to make the
  // reply incomplete.
  lower.writeText("quorbel_ok");
  lower.writeText("h");
  lower.writeBytes("body");
  EXPECT_FALSE(readReplyRecord(lower).complete);
}

TEST(HandOffRecords, ReplyOverwritesFromTheStartOfAnEmptiedStream) {
  HandOffStream stream;
  writeRequestRecord(stream, {std::string(100, 'a'), "", "", "", "", "", ""});
  // clear() empties the stream, so the reply starts at the first byte. Nothing of the longer
  // request is left after it: the text after the body reads empty.
  stream.clear();
  writeReplyRecord(stream, "h", "b");
  stream.rewind();
  EXPECT_EQ(stream.readText(), "Quorbel_OK");
  EXPECT_EQ(stream.readText(), "h");
  EXPECT_EQ(stream.readBytes(), "b");
  EXPECT_EQ(stream.readText(), "");
}

}  // namespace
}  // namespace pixvane::web
