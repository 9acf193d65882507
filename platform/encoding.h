#pragma once
// The one place where code page 936 bytes meet Unicode: captions, edit
// contents, message boxes, paths and the program's own texts. GB18030 is used
// for the conversion: a superset of code page 936, so GBK texts round-trip and
// nothing outside it is lost.

#include <string>
#include <string_view>

#include "platform/text.h"

namespace pixvane::platform {

std::string utf8FromText(std::string_view text);
Text textFromUtf8(std::string_view utf8);

namespace literals {
// The program's own texts are written readably in the source: "提示"_gbk.
inline Text operator""_gbk(const char* utf8, std::size_t size) {
  return textFromUtf8(std::string_view(utf8, size));
}
}  // namespace literals

}  // namespace pixvane::platform
