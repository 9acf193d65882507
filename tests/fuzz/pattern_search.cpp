// One listing pattern (PIXVANE_FUZZ_PATTERN, set by the build) searched
// through a page.

#include "platform/text.h"
#include "tests/fuzz/listing_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pixvane;
  static const patterns::Pattern pattern = fuzz::compiledPattern(PIXVANE_FUZZ_PATTERN);
  const auto text = platform::textFromBytes(fuzz::bytesOf(data, size));
  std::size_t searchedTo = 0;
  for (const patterns::Match& match : patterns::searchAll(pattern, text)) {
    // Each search starts where the previous match ended.
    fuzz::require(match.whole.matched && match.whole.start >= searchedTo &&
                  match.whole.length <= text.size() - match.whole.start);
    searchedTo = match.whole.start + match.whole.length;
    fuzz::require(patterns::matchText(match, text).size() == match.whole.length);
  }
  return 0;
}
