#pragma once
// The transfer codings that an answer may use. Pixvane asks for none, so an
// answer that uses any but chunked is refused: decoded on the way, a few
// kilobytes on the wire could become gigabytes in a file or in memory.

#include <string_view>

namespace pixvane::platform {

// Whether a Transfer-Encoding value names only "chunked" (in any case,
// around commas and blanks); an empty value names none.
bool onlyChunked(std::string_view transferEncoding);

}  // namespace pixvane::platform
