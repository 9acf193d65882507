#pragma once
// The body of a page fetch's request thread.

#include <atomic>
#include <cstddef>

#include "web/hand_off_stream.h"

namespace pixvane::web {

// The raw headers go through a buffer of this size, filled with spaces
// beforehand: longer headers leave it as it is.
inline constexpr std::size_t kHeaderBufferBytes = 1024;

// Reads the request record from `stream`, empties the stream, performs the
// request and writes the reply record, then stores the response's cookies.
// True when it wrote a reply record. Setting `cancel` from another thread
// makes a running transfer end soon, and no cookie is stored after it.
bool performRequest(HandOffStream& stream, const std::atomic<bool>& cancel);

}  // namespace pixvane::web
