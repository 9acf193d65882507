// The canvas's choice of decoder from a picture's leading bytes.

#include "toolkit/pictures/picture_format.h"

#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pixvane;
  const auto format = toolkit::detectPictureFormat(fuzz::bytesOf(data, size));
  fuzz::require(size >= 6 || format == toolkit::PictureFormat::None);
  return 0;
}
