#include "download/file_names.h"

#include "platform/encoding.h"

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
  Text name = platform::textFromUtf8(platform::utf8FromText(fileName));
  if (name == "." || name == "..") return name;
  for (char& c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte != 0 && byte < 0x20) || byte == 0x7F) c = '_';
  }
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

std::string fileSegment(std::string_view fileName) {
  std::string segment = platform::utf8FromText(fileName);
  const bool safe = segment != "." && segment != ".." &&
                    segment.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
  return safe ? segment : std::string();
}

}  // namespace pixvane::download
