#pragma once
// Build-time defaults that the environment can override; nothing is saved.

#include <span>

#include "platform/text.h"

namespace pixvane::core {

// PIXVANE_ALBUM_HOST: host, or host:port, of the album service.
platform::Text albumHost();
// PIXVANE_FORUM_URL
platform::Text forumUrl();
// PIXVANE_BROWSER: the desktop's opener, for the forum address and a
// download's folder.
platform::Text browserProgram();

// One setting as the usage text lists it.
struct Setting {
  const char* variable;
  const char* meaning;
  const char* builtDefault;
};
// The three above, in that order.
std::span<const Setting> allSettings();

}  // namespace pixvane::core
