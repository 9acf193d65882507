#pragma once
// A plain HTTP/1.0 GET of one address, as the thumbnails need it: the body as
// bytes, empty when nothing was received. Any thread. A failure worth another
// attempt (retry_rules.h) gets one, up to kThumbnailAttempts in all; the
// body of the last answer is given whatever its status.

#include <chrono>
#include <cstddef>
#include <string_view>

#include "platform/http.h"
#include "platform/retry_loop.h"
#include "platform/text.h"

namespace pixvane::web {

// A thumbnail is small; a larger body is no thumbnail and gives nothing.
inline constexpr std::size_t kLargestThumbnail = std::size_t{4} << 20;

inline constexpr int kThumbnailAttempts = 3;

// The picture list waits for every thumbnail, and a reload waits on the
// window thread, so a thumbnail has a time limit for all its attempts
// together besides the usual ones.
inline constexpr platform::HttpTimeouts kThumbnailTimeouts{.total = std::chrono::seconds(60)};

// `goneHosts` is the run's, when it keeps them (retry_loop.h).
platform::Bytes httpGet(std::string_view address,
                        const platform::HttpTimeouts& timeouts = kThumbnailTimeouts,
                        int mostAttempts = kThumbnailAttempts,
                        platform::GoneHosts* goneHosts = nullptr);

}  // namespace pixvane::web
