#pragma once
// Whether a 2xx answer to a picture's address is a web page instead: the
// error page that some servers send with 200. Pure: bytes in, verdict out.

#include <cstddef>
#include <string_view>

namespace pixvane::platform {

enum class WebPageVerdict { WebPage, NotWebPage, Undecided };

// The body's first kMostHeadBytes bytes decide, as soon as they are enough to
// tell: a body beginning, after white space, with "<!DOCTYPE" or "<html" (any
// case) is a web page. Undecided while `head` could still become one, unless
// `complete` says that no more bytes follow.
inline constexpr std::size_t kMostHeadBytes = 1024;
WebPageVerdict judgeBodyStart(std::string_view head, bool complete);

// A Content-Type of any text/ type, in any case, with or without parameters.
bool isTextContentType(std::string_view contentType);

}  // namespace pixvane::platform
