#pragma once
// Texts are code page 936 byte strings; byte strings (page bodies, pictures)
// are raw bytes. Neither is ever decoded above the platform line.
// Positions are 1-based; a search that finds nothing gives -1. Scans step by
// character: a byte of 0x80 or more and the byte after it are one character.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pixvane::platform {

using Text = std::string;
using Bytes = std::string;

enum class Case { Exact, IgnoreAscii };

// First occurrence of `what` at or after `start` (below 1 counts as 1).
int findText(std::string_view text, std::string_view what, int start = 1,
             Case letterCase = Case::Exact);

// Last occurrence of `what` that lies within the first `start` - 1 bytes;
// `start` of 0 or less looks at the whole text.
int findLastText(std::string_view text, std::string_view what, int start = 0,
                 Case letterCase = Case::Exact);

// Every occurrence, left to right; the replacement is not scanned again.
Text replaceText(std::string_view text, std::string_view what, std::string_view with,
                 Case letterCase = Case::Exact);

// Spaces are the ASCII space and the full-width space (A1 A1); tabs stay.
Text trimSpaces(std::string_view text);
Text removeSpaces(std::string_view text);

// n characters from the left or right; n <= 0 gives the empty text.
Text leftChars(std::string_view text, int n);
Text rightChars(std::string_view text, int n);

// Full-width forms (A3 A1..A3 FE) count as ASCII 21..7E and A1 A1 as a space;
// then blanks are skipped, a sign read and the leading decimal digits taken.
// No digits gives 0; values beyond 64 bits saturate.
std::int64_t integerValue(std::string_view text);

// Decimal digits, a minus sign when negative.
Text wholeNumber(std::int64_t value);

// A page body as a text: its bytes up to the first zero byte. A body that is
// no longer needed is cut in place, not copied: a page can be tens of
// megabytes.
Text textFromBytes(std::string_view bytes);
Text textFromBytes(Bytes&& bytes);

// ASCII letters only: bytes of 0x80 and above never fold.
char asciiLower(char c);
char asciiUpper(char c);

// The lines of a header text, split at LF, each without its LF and the CR
// before it. A last line without LF counts; nothing follows a final LF.
std::vector<std::string_view> headerLines(std::string_view text);

}  // namespace pixvane::platform
