#pragma once
// The in-memory stream that carries a page fetch's request to its request
// thread and the reply back: a growable byte buffer with a position.
// A text is stored as its bytes and one zero byte; a byte string as its
// length (32 bits, little-endian) and its bytes. Not shared between threads:
// it changes hands with the request.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/text.h"

namespace pixvane::web {

class HandOffStream {
 public:
  void rewind() { position_ = 0; }
  // Deletes the whole content; the position goes back to 0.
  void clear();

  // Write at the position, overwriting or extending. A text ends at its
  // first zero byte, if it has one. A byte string written at the end of the
  // content is taken over rather than copied (a page body can be tens of
  // megabytes).
  void writeText(std::string_view text);
  void writeBytes(platform::Bytes bytes);

  // Reading stops at a zero byte or at the end; past the end it gives an
  // empty text, and a length that runs past the end gives the bytes there.
  // A byte string that runs to the end of the content is handed over rather
  // than copied, and leaves the stream empty.
  platform::Text readText();
  platform::Bytes readBytes();

 private:
  void write(std::string_view bytes);
  // The length of the byte string at the position, which moves past it.
  std::optional<std::uint32_t> readLength();

  platform::Bytes content_;
  std::size_t position_ = 0;
};

}  // namespace pixvane::web
