#pragma once
// The header lines of a transfer's last response, gathered from the lines
// that curl hands over one at a time for every response of the transfer:
// those of redirects and interim responses are dropped when the next
// response starts, and lines after the empty line (trailers) are not kept.

#include <optional>
#include <string_view>

#include "platform/text.h"

namespace pixvane::platform {

class ResponseHeaders {
 public:
  // One line as curl delivers it, its line end included. True when it is
  // the status line of a new response.
  bool take(std::string_view line);
  // The status line and the header lines, each ending with CR LF, then the
  // empty line; nothing before that empty line has come.
  std::optional<Text> text() const;

 private:
  Text lines_;
  bool responseSeen_ = false;
  bool complete_ = false;
};

}  // namespace pixvane::platform
