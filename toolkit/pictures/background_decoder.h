#pragma once
// Decodes canvases' pictures on a thread of its own, so that painting never
// waits on a decoder: every step of a grid's scroll brings new thumbnails
// into view. The newest request goes first, being the one in view, and only
// the newest few wait; a canvas whose request was dropped asks again when it
// is next painted.

#include <cstdint>
#include <functional>

#include "toolkit/pictures/picture_decoder.h"

namespace pixvane::toolkit {

inline constexpr std::size_t kMostWaitingDecodes = 64;

using DecodedHandler = std::function<void(std::uint64_t key, DrawnPicture picture)>;

// Window thread: runs `decode` on the decoding thread, unless a request for
// `key` is waiting or running already, and then `decoded` with its picture
// on the window thread.
void decodeInBackground(std::uint64_t key, std::function<DrawnPicture()> decode,
                        DecodedHandler decoded);

// Window thread: whether a request for `key` is waiting or running.
bool decodePending(std::uint64_t key);

// Window thread: returns once every request made so far has been decoded or
// dropped and each decoded picture's handler has run.
void finishBackgroundDecoding();

}  // namespace pixvane::toolkit
