/*
 * Resolves each setting from its environment variable, falling back to the value fixed at build
 * time, and exposes the same table for the usage text.
 */
#include "core/settings.h"

#include <cstdlib>

namespace pixvane::core {
namespace {

// The accessors below index this table by position, so reordering its entries changes what each
// accessor returns.
constexpr Setting kSettings[] = {
    {"PIXVANE_ALBUM_HOST", "the album service, host or host:port", PIXVANE_DEFAULT_ALBUM_HOST},
    {"PIXVANE_FORUM_URL", "the address that the forum button opens", PIXVANE_DEFAULT_FORUM_URL},
    {"PIXVANE_BROWSER", "the program that opens the forum and a download's folder",
     PIXVANE_DEFAULT_BROWSER},
};

// An unset variable and an empty one are treated alike, so setting PIXVANE_BROWSER to an empty
// string still yields the built-in browser.
platform::Text fromEnvironment(const Setting& setting) {
  const char* value = std::getenv(setting.variable);
  return value != nullptr && *value != '\0' ? value : setting.builtDefault;
}

}  // namespace

platform::Text albumHost() { return fromEnvironment(kSettings[0]); }

platform::Text forumUrl() { return fromEnvironment(kSettings[1]); }

platform::Text browserProgram() { return fromEnvironment(kSettings[2]); }

std::span<const Setting> allSettings() { return kSettings; }

}  // namespace pixvane::core
