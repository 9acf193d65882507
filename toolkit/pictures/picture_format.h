#pragma once
// Which kind of picture a canvas has been given, told by its leading bytes
// alone. Pure: no decoding happens here.

#include <string_view>

namespace pixvane::toolkit {

enum class PictureFormat { None, Bmp, Jpeg, Ico, Cur, Gif, Pcx };

// Fewer than six bytes is no picture; so is anything not listed:
// BMP "BM", JPEG FF D8, ICO 00 00 01 00 and CUR 00 00 02 00 each with a
// non-zero image count, GIF87a/GIF89a, PCX 0A <version 0..5> 01 08 (8-bit)
// and 0A 03 01 01 (1-bit).
PictureFormat detectPictureFormat(std::string_view bytes);

}  // namespace pixvane::toolkit
