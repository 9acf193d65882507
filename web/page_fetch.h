#pragma once
// One HTTP request on a thread of its own under a time limit. Every failure
// gives an empty body; the caller never learns why.

#include <string_view>

#include "platform/text.h"

namespace pixvane::web {

using platform::Bytes;
using platform::Text;

// Any thread; on the window thread the wait handles window events. The limit
// counts from the call, whatever the window does meanwhile, and bounds the
// request with its retries and the wait alike. A timeoutSeconds of 0 means 90.
Bytes fetchPage(std::string_view address, std::string_view verb = {}, std::string_view proxy = {},
                std::string_view userName = {}, std::string_view password = {},
                std::string_view extraHeaders = {}, std::string_view postData = {},
                int timeoutSeconds = 0, Text* responseHeaders = nullptr);

}  // namespace pixvane::web
