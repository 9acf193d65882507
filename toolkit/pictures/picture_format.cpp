/*
 * Tells a picture's format from its leading bytes by trying each signature in a fixed order and
 * returning the first that matches, with None when none does.
 */
#include "toolkit/pictures/picture_format.h"

namespace pixvane::toolkit {
namespace {

// Every check below reads only bytes 0 to 5, and this minimum keeps those reads in range.
constexpr std::size_t kShortestPicture = 6;

unsigned byteAt(std::string_view bytes, std::size_t index) {
  return static_cast<unsigned char>(bytes[index]);
}

bool isIconDirectory(std::string_view bytes, unsigned type) {
  // Byte 2 tells the two directory kinds apart: 1 for ICO, 2 for CUR.
  const bool header = byteAt(bytes, 0) == 0 && byteAt(bytes, 1) == 0 && byteAt(bytes, 2) == type &&
                      byteAt(bytes, 3) == 0;
  // A little-endian image count from bytes 4 and 5; a count of zero is not accepted.
  const unsigned imageCount = byteAt(bytes, 4) | (byteAt(bytes, 5) << 8);
  return header && imageCount != 0;
}

bool isPcx(std::string_view bytes) {
  if (byteAt(bytes, 0) != 0x0A || byteAt(bytes, 2) != 0x01) return false;
  const unsigned version = byteAt(bytes, 1);
  const unsigned bitsPerPixel = byteAt(bytes, 3);
  // Version 0 to 5 is accepted with 8 bits per pixel, and only version 3 with 1 bit. Any other
  // depth is refused.
  return (version <= 5 && bitsPerPixel == 8) || (version == 3 && bitsPerPixel == 1);
}

}  // namespace

PictureFormat detectPictureFormat(std::string_view bytes) {
  if (bytes.size() < kShortestPicture) return PictureFormat::None;
  if (bytes.starts_with("BM")) return PictureFormat::Bmp;
  if (byteAt(bytes, 0) == 0xFF && byteAt(bytes, 1) == 0xD8) return PictureFormat::Jpeg;
  if (isIconDirectory(bytes, 1)) return PictureFormat::Ico;
  if (isIconDirectory(bytes, 2)) return PictureFormat::Cur;
  if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return PictureFormat::Gif;
  if (isPcx(bytes)) return PictureFormat::Pcx;
  return PictureFormat::None;
}

}  // namespace pixvane::toolkit
