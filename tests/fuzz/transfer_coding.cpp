// The refusal of transfer codings nobody asked for (platform/transfer_coding).
// Input: a Transfer-Encoding value.

#include "platform/transfer_coding.h"

#include "platform/text.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pixvane;
  const std::string_view value = fuzz::bytesOf(data, size);
  if (platform::onlyChunked(value)) {
    // Nothing but "chunked", commas and blanks may be in a value let through.
    for (const char c : value) {
      const char lower = platform::asciiLower(c);
      fuzz::require(std::string_view("chunked, \t").find(lower) != std::string_view::npos);
    }
  }
  return 0;
}
