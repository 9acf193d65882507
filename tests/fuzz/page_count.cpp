// The page count a listing's first page announces.

#include "catalogue/paged_listing.h"
#include "platform/text.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pixvane;
  const auto page = platform::textFromBytes(fuzz::bytesOf(data, size));
  const std::int32_t count = catalogue::pageCountOf(page);
  // However broken the page text, the announced count must lie between 0 and kMaxPageCount.
  fuzz::require(count >= 0 && count <= catalogue::kMaxPageCount);
  return 0;
}
