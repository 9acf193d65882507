/*
 * Builds file names for downloaded pictures without touching the file system. fileNameOf and
 * safeFileName give the base name, and candidateName numbers it. candidateSegment turns a
 * candidate into a UTF-8 segment through fileSegment, and shortens the stem when the segment runs
 * past kLongestSegment bytes. An empty segment is the only sign that a candidate cannot be used.
 */
#include "download/file_names.h"

#include "platform/encoding.h"
#include "platform/shown_text.h"

namespace pixvane::download {

Text fileNameOf(std::string_view address) {
  const int slash = platform::findLastText(address, "/");
  if (slash < 0) return Text(address);
  return Text(address.substr(static_cast<std::size_t>(slash)));
}

Text folderPrefix(std::string_view folder) {
  Text prefix(folder);
  if (!prefix.ends_with('/')) prefix += '/';
  return prefix;
}

Text safeFileName(std::string_view fileName) {
  Text name = platform::withHiddenCharactersShown(fileName);
  if (name == "." || name == "..") return name;
  if (name.starts_with('.')) name.front() = '_';
  return name;
}

Text candidateName(std::string_view fileName, int attempt) {
  if (attempt == 0) return Text(fileName);
  const Text number = "(" + platform::wholeNumber(attempt) + ")";
  const int dot = platform::findText(fileName, ".");
  if (dot < 0) return Text(fileName) + number;
  const std::size_t at = static_cast<std::size_t>(dot - 1);
  return Text(fileName.substr(0, at)) + number + Text(fileName.substr(at));
}

namespace {

// Cuts the part before the extension (the last ".", unless the name begins
// with it) by at least `excess` bytes of UTF-8 at a character boundary.
// Empty when nothing of that part would be left.
std::string shortenedBy(std::string utf8, std::size_t excess) {
  const std::size_t dot = utf8.rfind('.');
  // A dot at position 0 begins the name rather than an extension, so the whole text is then the
  // part to cut; the erase stops at extensionAt, so the extension always stays.
  const std::size_t extensionAt = dot == std::string::npos || dot == 0 ? utf8.size() : dot;
  if (excess >= extensionAt) return {};
  // Cut points that fall on a UTF-8 continuation byte (10xxxxxx) step back to the first byte of
  // their character: with excess 2 and extensionAt 10, the cut starts at 8, and if a 3-byte
  // character starts at 7 it becomes 7, removing 3 bytes.
  std::size_t cut = extensionAt - excess;
  while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
  if (cut == 0) return {};
  utf8.erase(cut, extensionAt - cut);
  return utf8;
}

}  // namespace

std::string candidateSegment(std::string_view fileName, int attempt) {
  std::string segment = fileSegment(candidateName(fileName, attempt));
  // A 262-byte segment has an excess of 7, so the plain name loses at least 7 stem bytes before
  // the numbered candidate is rebuilt and checked once more.
  if (segment.size() <= kLongestSegment) return segment;
  const std::string shortened =
      shortenedBy(platform::utf8FromText(fileName), segment.size() - kLongestSegment);
  if (shortened.empty()) return {};
  segment = fileSegment(candidateName(platform::textFromUtf8(shortened), attempt));
  return segment.size() <= kLongestSegment ? segment : std::string();
}

std::string fileSegment(std::string_view fileName) {
  std::string segment = platform::utf8FromText(fileName);
  const bool safe = segment != "." && segment != ".." &&
                    segment.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
  return safe ? segment : std::string();
}

}  // namespace pixvane::download
