// How a picture's address becomes a file name (download/file_names): the
// name, made safe, the candidates of the free-name search and the file
// system segment of each, shortened to fit; and the caption rule
// (platform/shown_text) that the name passes.

#include "download/file_names.h"

#include <algorithm>
#include <set>

#include "platform/encoding.h"
#include "platform/shown_text.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pixvane;
  const auto address = platform::textFromBytes(fuzz::bytesOf(data, size));
  const download::Text fileName = download::safeFileName(download::fileNameOf(address));
  std::set<std::string> named;
  for (const int attempt : {0, 1, 2, 10, 1000000, 2147483647}) {
    const std::string segment = download::fileSegment(download::candidateName(fileName, attempt));
    if (segment.empty()) continue;
    // Always a visible file inside the folder: no leading ".", no "/", and no
    // control or zero byte.
    fuzz::require(segment.front() != '.' && segment.find('/') == std::string::npos &&
                  std::none_of(segment.begin(), segment.end(), [](char c) {
                    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
                  }));
    // Nothing in it changes how it shows: the rule finds nothing more to do.
    const platform::Text name = platform::textFromUtf8(segment);
    fuzz::require(platform::withHiddenCharactersShown(name) == name);
    // The search moves on: no candidate names a file an earlier one named.
    fuzz::require(named.insert(segment).second);
    const std::string fitting = download::candidateSegment(fileName, attempt);
    fuzz::require(fitting.size() <= download::kLongestSegment);
  }
  return 0;
}
