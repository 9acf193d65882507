#pragma once
// How a picture's address becomes a file in the chosen folder. Pure: texts in,
// texts out, no file system.

#include <string>
#include <string_view>

#include "platform/text.h"

namespace pixvane::download {

using platform::Text;

// The part of the address after its last "/"; the whole address when it has none.
Text fileNameOf(std::string_view address);

// The folder followed by "/", unless it already ends with one.
Text folderPrefix(std::string_view folder);

// The name made safe to stand in a folder, visibly and predictably: a leading
// "." (a hidden file, such as a login script) and every character that
// changes how a text shows (platform/shown_text.h: controls, bidi overrides,
// zero-width characters, line separators) become "_". Bytes that do not
// convert to UTF-8 are dropped first, so that none hides a dot or a control
// from this rule. "." and ".." stay as
// they are, and a zero byte stays, for fileSegment() to refuse. Candidates are
// built from the safe name.
Text safeFileName(std::string_view fileName);

// Candidate `attempt` for a file name: 0 is the name itself; from 1 on the
// number goes in parentheses before the first ".", or at the end when there is
// none. Always built from the plain name, never from an earlier candidate.
Text candidateName(std::string_view fileName, int attempt);

// A file system's longest name, in UTF-8 bytes.
inline constexpr std::size_t kLongestSegment = 255;

// Candidate `attempt` as a path segment (see fileSegment()); a name too long
// for the file system is shortened before its extension, at a character
// boundary, so that it fits with its number. Empty when it cannot stand.
std::string candidateSegment(std::string_view fileName, int attempt);

// The name as a path segment for the file system (UTF-8), or the empty text
// when that segment would not name a file inside its folder: empty, "." or
// "..", or holding a "/" or a zero byte. Checked after the conversion, which
// drops bytes that do not convert and could so uncover a "/" or a "..".
std::string fileSegment(std::string_view fileName);

}  // namespace pixvane::download
