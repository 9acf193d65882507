/*
 * Percent-encodes the bytes a predicate picks, each as "%" and two upper-case hex digits, through
 * one loop that the two public functions share with different predicates. Every other byte passes
 * through unchanged, so a "%" already in the text is never encoded twice.
 */
#include "platform/request_target.h"

namespace pixvane::platform {
namespace {

template <typename MustEncode>
std::string percentEncodeWhere(std::string_view text, MustEncode mustEncode) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (mustEncode(byte)) {
      encoded += '%';
      // High four bits, then low four: LF (0x0A) becomes "%0A" and 0xE9 becomes "%E9".
      encoded += kHexDigits[byte >> 4];
      encoded += kHexDigits[byte & 0x0F];
    } else {
      encoded += c;
    }
  }
  return encoded;
}

}  // namespace

std::string percentEncodeRaw(std::string_view text) {
  return percentEncodeWhere(text, [](unsigned char byte) { return byte <= 0x20 || byte >= 0x7F; });
}

std::string percentEncodeControls(std::string_view text) {
  return percentEncodeWhere(text, [](unsigned char byte) { return byte < 0x20 || byte == 0x7F; });
}

}  // namespace pixvane::platform
