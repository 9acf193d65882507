#include "catalogue/path_segment.h"

namespace pixvane::catalogue {
namespace {

bool mustEncode(unsigned char byte) {
  return byte <= 0x20 || byte >= 0x7F || byte == '/' || byte == '?' || byte == '#' || byte == '%';
}

}  // namespace

platform::Text encodePathSegment(std::string_view text) {
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  platform::Text encoded;
  encoded.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (mustEncode(byte)) {
      encoded += '%';
      encoded += kHexDigits[byte >> 4];
      encoded += kHexDigits[byte & 0x0F];
    } else {
      encoded += c;
    }
  }
  return encoded;
}

}  // namespace pixvane::catalogue
