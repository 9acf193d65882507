#include "web/hand_off_stream.h"

#include <algorithm>

namespace pixvane::web {

void HandOffStream::clear() {
  content_.clear();
  position_ = 0;
}

void HandOffStream::write(std::string_view bytes) {
  if (content_.size() < position_ + bytes.size()) content_.resize(position_ + bytes.size());
  std::copy(bytes.begin(), bytes.end(), content_.begin() + static_cast<std::ptrdiff_t>(position_));
  position_ += bytes.size();
}

void HandOffStream::writeText(std::string_view text) {
  write(text.substr(0, text.find('\0')));
  write(std::string_view("\0", 1));
}

void HandOffStream::writeBytes(std::string_view bytes) {
  const auto length = static_cast<std::uint32_t>(bytes.size());
  const char prefix[4] = {static_cast<char>(length & 0xFF), static_cast<char>((length >> 8) & 0xFF),
                          static_cast<char>((length >> 16) & 0xFF),
                          static_cast<char>((length >> 24) & 0xFF)};
  write(std::string_view(prefix, sizeof prefix));
  write(bytes.substr(0, length));
}

platform::Text HandOffStream::readText() {
  if (position_ >= content_.size()) return {};
  const std::size_t zero = content_.find('\0', position_);
  const std::size_t end = zero == platform::Bytes::npos ? content_.size() : zero;
  platform::Text text = content_.substr(position_, end - position_);
  position_ = zero == platform::Bytes::npos ? end : end + 1;
  return text;
}

platform::Bytes HandOffStream::readBytes() {
  if (content_.size() < position_ + 4) {
    position_ = content_.size();
    return {};
  }
  std::uint32_t length = 0;
  for (int i = 3; i >= 0; --i) {
    length = (length << 8) | static_cast<unsigned char>(content_[position_ + i]);
  }
  position_ += 4;
  platform::Bytes bytes = content_.substr(position_, length);
  position_ += bytes.size();
  return bytes;
}

}  // namespace pixvane::web
