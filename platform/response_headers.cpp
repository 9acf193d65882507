/*
 * Keeps the lines of the latest response only, starting over at each status line and refusing
 * lines before any status line or after the closing empty line.
 */
#include "platform/response_headers.h"

namespace pixvane::platform {

bool ResponseHeaders::take(std::string_view line) {
  while (line.ends_with('\n') || line.ends_with('\r')) line.remove_suffix(1);
  const bool startsResponse = line.starts_with("HTTP/");
  if (startsResponse) {
    lines_.clear();
    responseSeen_ = true;
    complete_ = false;
  } else if (!responseSeen_ || complete_) {
    return false;
  }
  lines_.append(line).append("\r\n");
  // An empty line closes the block until the next status line reopens it.
  complete_ = line.empty();
  return startsResponse;
}

std::optional<Text> ResponseHeaders::text() const {
  if (!complete_) return std::nullopt;
  return lines_;
}

}  // namespace pixvane::platform
