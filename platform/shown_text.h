#pragma once
// Characters that change how a text shows without showing themselves: a
// name holding them can pass for another ("photo<U+202E>gpj.exe" shows as
// "photoexe.jpg") or forge a line of its own. Pure.

#include <string_view>

#include "platform/text.h"

namespace pixvane::platform {

// C0 controls but the zero byte, DEL, C1 controls (U+0080 to U+009F), bidi
// marks, embeddings, overrides and isolates (U+061C, U+200E, U+200F,
// U+202A to U+202E, U+2066 to U+2069), zero-width characters (U+200B to
// U+200D, U+FEFF) and the line and paragraph separators (U+2028, U+2029).
bool changesHowTextShows(char32_t character);

// `text` (code page 936) with each of those characters as "_". Bytes that do
// not convert are dropped first, so that none hides such a character.
Text withHiddenCharactersShown(std::string_view text);

}  // namespace pixvane::platform
