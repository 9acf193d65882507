#include "platform/shown_text.h"

#include "platform/encoding.h"

namespace pixvane::platform {
namespace {

// The length of the UTF-8 sequence that starts with `lead`, and its value.
// The input comes from the conversion, so it is well formed.
std::size_t decode(std::string_view utf8, std::size_t at, char32_t& character) {
  const auto lead = static_cast<unsigned char>(utf8[at]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  character = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length && at + i < utf8.size(); ++i) {
    character = (character << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
  }
  return length;
}

// Whether `text` is printable ASCII and two-byte characters only: none of the
// characters above has a two-byte code, so such a text is shown as it is,
// without the cost of converting it (a grid has a caption a picture).
bool plainlyShown(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      if ((byte != 0 && byte < 0x20) || byte == 0x7F) return false;
      continue;
    }
    if (byte == 0x80 || byte == 0xFF || at + 1 == text.size()) return false;
    const auto trail = static_cast<unsigned char>(text[++at]);
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
  }
  return true;
}

}  // namespace

bool changesHowTextShows(char32_t c) {
  return (c != 0 && c < 0x20) || (c >= 0x7F && c <= 0x9F) || c == 0x061C ||
         (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

Text withHiddenCharactersShown(std::string_view text) {
  if (plainlyShown(text)) return Text(text);
  const std::string utf8 = utf8FromText(text);
  std::string shown;
  shown.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t character = 0;
    const std::size_t length = decode(utf8, at, character);
    if (changesHowTextShows(character)) {
      shown += '_';
    } else {
      shown.append(utf8, at, length);
    }
    at += length;
  }
  return textFromUtf8(shown);
}

}  // namespace pixvane::platform
