// The PCX decoder that the canvas uses (toolkit/pcx_decoder).

#include "toolkit/pictures/pcx_decoder.h"

#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pixvane;
  // Inputs the decoder refuses are not checked further.
  if (const auto pixels = toolkit::decodePcx(fuzz::bytesOf(data, size))) {
    // Both sides must lie within 1 and kPcxLargestSide, with one ARGB entry per pixel. The pixel
    // total is taken in 64 bits, so two large sides cannot overflow before it is compared with
    // kPcxMostPixels.
    fuzz::require(pixels->width >= 1 && pixels->width <= toolkit::kPcxLargestSide &&
                  pixels->height >= 1 && pixels->height <= toolkit::kPcxLargestSide &&
                  std::int64_t{pixels->width} * pixels->height <= toolkit::kPcxMostPixels &&
                  pixels->argb.size() == static_cast<std::size_t>(pixels->width) *
                                             static_cast<std::size_t>(pixels->height));
  }
  return 0;
}
