#pragma once
// The body of a page fetch's request thread.

#include <atomic>
#include <cstddef>

#include "platform/retry_loop.h"
#include "web/hand_off_stream.h"

namespace pixvane::web {

// The raw headers go through a buffer of this size, filled with spaces
// beforehand: longer headers leave it as it is.
inline constexpr std::size_t kHeaderBufferBytes = 1024;

// Reads the request record from `stream`, empties the stream, performs the
// request, again while its failures are worth another attempt and
// `deadline` allows, and writes the last reply record, then stores that
// response's cookies. True when it wrote a reply record. Setting `cancel`
// from another thread makes a running transfer or pause end soon, and no
// cookie is stored after it.
// `last` gets the last attempt's report.
bool performRequest(HandOffStream& stream, const std::atomic<bool>& cancel,
                    platform::SteadyClock::time_point deadline, platform::AttemptReport& last);

}  // namespace pixvane::web
