#pragma once
// Build-time defaults that the environment can override; nothing is saved.

#include "platform/text.h"

namespace pixvane::core {

// PIXVANE_ALBUM_HOST: host, or host:port, of the album service.
platform::Text albumHost();
// PIXVANE_FORUM_URL
platform::Text forumUrl();
// PIXVANE_BROWSER: the program that opens the forum address.
platform::Text browserProgram();

}  // namespace pixvane::core
