/*
 * Escapes the four characters that would end or change a path segment, then leaves the remaining
 * bytes to percentEncodeRaw.
 */
#include "catalogue/path_segment.h"

#include "platform/request_target.h"

namespace pixvane::catalogue {

platform::Text encodePathSegment(std::string_view text) {
  platform::Text escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '%':
        escaped += "%25";
        break;
      case '/':
        escaped += "%2F";
        break;
      case '?':
        escaped += "%3F";
        break;
      case '#':
        escaped += "%23";
        break;
      default:
        // All other bytes, including spaces and bytes from 0x80 up, pass through unchanged here.
        escaped += c;
    }
  }
  return platform::percentEncodeRaw(escaped);
}

}  // namespace pixvane::catalogue
