#pragma once
// Listings from fuzzer bytes, read with the patterns as the main window
// compiles them.

#include <algorithm>
#include <string_view>

#include "patterns/patterns.h"
#include "tests/fuzz/fuzz_input.h"

namespace pixvane::fuzz {

inline patterns::Pattern compiledPattern(std::string_view patternText) {
  patterns::Pattern pattern;
  require(patterns::compilePattern(pattern, patternText, false));
  return pattern;
}

struct ListingPatterns {
  patterns::Pattern fragment = compiledPattern(patterns::kFragmentPatternText);
  patterns::Pattern albumUrl = compiledPattern(patterns::kAlbumUrlPatternText);
  patterns::Pattern name = compiledPattern(patterns::kNamePatternText);
  patterns::Pattern albumCount = compiledPattern(patterns::kAlbumCountPatternText);
  patterns::Pattern pictureSrc = compiledPattern(patterns::kPictureSrcPatternText);
};

inline const ListingPatterns& listingPatterns() {
  static const ListingPatterns compiled;
  return compiled;
}

// The listing text as the paged listing joins it: the input's pages
// (separated by zero bytes, where a page body ends as a text anyway), each
// page's first block after id="forimgs", in page order.
inline platform::Text listingOf(std::string_view input) {
  platform::Text listing;
  for (std::size_t start = 0; start <= input.size();) {
    const auto end = std::min(input.find('\0', start), input.size());
    const std::string_view page = input.substr(start, end - start);
    const auto blocks = patterns::searchAll(listingPatterns().fragment, page);
    if (!blocks.empty()) listing += patterns::matchText(blocks.front(), page);
    start = end + 1;
  }
  return listing;
}

}  // namespace pixvane::fuzz
