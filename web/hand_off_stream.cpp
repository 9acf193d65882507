/*
 * Keeps one position that reads and writes share, so each record begins with a rewind. Texts end
 * in a zero byte; byte strings carry a 4-byte little-endian length. When a byte string sits at the
 * end of the content, writeBytes and readBytes swap whole buffers instead of copying it.
 */
#include "web/hand_off_stream.h"

#include <algorithm>
#include <utility>

namespace pixvane::web {

void HandOffStream::clear() {
  content_.clear();
  position_ = 0;
}

void HandOffStream::write(std::string_view bytes) {
  // Grows only when the write runs past the end; a write in the middle overwrites and keeps the
  // later bytes.
  if (content_.size() < position_ + bytes.size()) content_.resize(position_ + bytes.size());
  std::copy(bytes.begin(), bytes.end(), content_.begin() + static_cast<std::ptrdiff_t>(position_));
  position_ += bytes.size();
}

void HandOffStream::writeText(std::string_view text) {
  // A zero byte is the terminator, so "ab\0c" is stored as "ab" and one zero.
  write(text.substr(0, text.find('\0')));
  write(std::string_view("\0", 1));
}

void HandOffStream::writeBytes(platform::Bytes bytes) {
  // A length of 300 (0x12C) is written as the bytes 0x2C, 0x01, 0, 0.
  const auto length = static_cast<std::uint32_t>(bytes.size());
  const char prefix[4] = {static_cast<char>(length & 0xFF), static_cast<char>((length >> 8) & 0xFF),
                          static_cast<char>((length >> 16) & 0xFF),
                          static_cast<char>((length >> 24) & 0xFF)};
  write(std::string_view(prefix, sizeof prefix));
  // Keeps the byte count equal to the length just written in the prefix.
  bytes.resize(length);
  if (position_ < content_.size()) {
    write(bytes);
    return;
  }
  // At the end only the earlier content is copied into the front of the body, which then becomes
  // the content.
  bytes.insert(0, content_);
  content_ = std::move(bytes);
  position_ = content_.size();
}

platform::Text HandOffStream::readText() {
  if (position_ >= content_.size()) return {};
  const std::size_t zero = content_.find('\0', position_);
  const std::size_t end = zero == platform::Bytes::npos ? content_.size() : zero;
  platform::Text text = content_.substr(position_, end - position_);
  // With no terminating zero the position stops at the end rather than one past it.
  position_ = zero == platform::Bytes::npos ? end : end + 1;
  return text;
}

std::optional<std::uint32_t> HandOffStream::readLength() {
  // Fewer than 4 bytes left: the position goes to the end, so later reads give empty results.
  if (content_.size() < position_ + 4) {
    position_ = content_.size();
    return std::nullopt;
  }
  std::uint32_t length = 0;
  for (int i = 3; i >= 0; --i) {
    length = (length << 8) | static_cast<unsigned char>(content_[position_ + i]);
  }
  position_ += 4;
  return length;
}

platform::Bytes HandOffStream::readBytes() {
  const std::optional<std::uint32_t> length = readLength();
  if (!length) return {};
  // With content of 10 bytes and the position at 6, a length of 4 or more reaches the end and
  // hands over the 4 bytes there.
  if (position_ + *length < content_.size()) {
    platform::Bytes bytes = content_.substr(position_, *length);
    position_ += bytes.size();
    return bytes;
  }
  content_.erase(0, position_);
  position_ = 0;
  return std::exchange(content_, platform::Bytes());
}

}  // namespace pixvane::web
