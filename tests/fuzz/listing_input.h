#pragma once
// Listings from fuzzer bytes, read with the patterns as the main window
// compiles them.

#include <algorithm>
#include <string_view>

#include "catalogue/patterns/patterns.h"
#include "tests/fuzz/fuzz_input.h"

namespace pixvane::fuzz {

inline catalogue::Pattern compiledPattern(std::string_view patternText) {
  catalogue::Pattern pattern;
  require(catalogue::compilePattern(pattern, patternText, false));
  return pattern;
}

struct ListingPatterns {
  catalogue::Pattern fragment = compiledPattern(catalogue::kFragmentPatternText);
  catalogue::Pattern albumUrl = compiledPattern(catalogue::kAlbumUrlPatternText);
  catalogue::Pattern name = compiledPattern(catalogue::kNamePatternText);
  catalogue::Pattern albumCount = compiledPattern(catalogue::kAlbumCountPatternText);
  catalogue::Pattern pictureSrc = compiledPattern(catalogue::kPictureSrcPatternText);
};

inline const ListingPatterns& listingPatterns() {
  static const ListingPatterns patterns;
  return patterns;
}

// The listing text as the paged listing joins it: the input's pages
// (separated by zero bytes, where a page body ends as a text anyway), each
// page's first block after id="forimgs", in page order.
inline catalogue::Text listingOf(std::string_view input) {
  catalogue::Text listing;
  for (std::size_t start = 0; start <= input.size();) {
    const auto end = std::min(input.find('\0', start), input.size());
    const std::string_view page = input.substr(start, end - start);
    const auto blocks = catalogue::searchAll(listingPatterns().fragment, page);
    if (!blocks.empty()) listing += catalogue::matchText(blocks.front(), page);
    start = end + 1;
  }
  return listing;
}

}  // namespace pixvane::fuzz
