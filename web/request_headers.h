#pragma once
// The header text and the verb of a page fetch.

#include <string_view>

#include "platform/text.h"

namespace pixvane::web {

inline constexpr std::string_view kDefaultAccept =
    "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*";

// The caller's header lines (each ending with CR LF) followed by the
// defaults Accept, Referer (the address itself, its control bytes
// percent-encoded so that it stays one line) and Accept-Language, each only
// when its name with ": " occurs nowhere in the text so far, whatever the
// case of its letters.
platform::Text completeHeaders(std::string_view extraHeaders, std::string_view address);

enum class VerbChoice { Get, Post, Other };

// Get for an empty verb or "GET", Post for "POST", in any case of letters.
VerbChoice chooseVerb(std::string_view verb);

// A POST with a body gets a Content-Type line unless the text has one, and
// always a Content-Length line. Without a body the text stays as it is.
platform::Text withPostHeaders(std::string_view headers, std::string_view postData);

}  // namespace pixvane::web
