#include "core/settings.h"

#include <cstdlib>

namespace pixvane::core {
namespace {

platform::Text fromEnvironment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

}  // namespace

platform::Text albumHost() {
  return fromEnvironment("PIXVANE_ALBUM_HOST", PIXVANE_DEFAULT_ALBUM_HOST);
}

platform::Text forumUrl() {
  return fromEnvironment("PIXVANE_FORUM_URL", PIXVANE_DEFAULT_FORUM_URL);
}

platform::Text browserProgram() {
  return fromEnvironment("PIXVANE_BROWSER", PIXVANE_DEFAULT_BROWSER);
}

}  // namespace pixvane::core
