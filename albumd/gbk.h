#pragma once
// The service speaks code page 936 on the wire; names come from the file
// system and from this program's own texts as UTF-8. iconv's GB18030 does the
// conversion: a superset of code page 936, so GBK names come out unchanged.
// The client has a converter of its own; the service keeps its own so that it
// stays an independent check of the client.

#include <optional>
#include <string>
#include <string_view>

namespace pixvane::albumd {

// Code page 936 bytes.
using Text = std::string;

// None when `utf8` is not valid UTF-8.
std::optional<Text> gbkFromUtf8(std::string_view utf8);

// For this program's own texts, which are valid UTF-8 literals.
Text gbk(std::string_view utf8);

// For showing names on a terminal; none when `text` is not valid code page 936.
std::optional<std::string> utf8FromGbk(std::string_view text);

}  // namespace pixvane::albumd
